#pragma once
// Where the address dialog's controls stand in each mode, in twips, as pure functions: the
// designed window, the changes every mode but 0 makes, the short layout of modes 2 and 4, the
// code rows of mode 6 moved up, the row of "Российская Федерация" of versions 6 and 63, and the
// lower part of the window with or without the house note. Positions of the controls inside
// Frame1 are relative to it; the frame and the buttons stand in the window.

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

namespace kvx::address {

struct ControlPlace {
    QRect rect;
    bool visible = true;
    bool enabled = true;
    QString caption; // labels, buttons and the check box
    friend bool operator==(const ControlPlace&, const ControlPlace&) = default;
};

struct AddressDialogLayout {
    ControlPlace Frame1;
    ControlPlace Index1;
    std::array<ControlPlace, 11> Com; // by address level
    ControlPlace Other, Note, Txt1, Txt2, txt3, Name_Cons, txtNumberRoom, lblNumberRoom;
    std::array<ControlPlace, 18> Label1;
    ControlPlace chkRF;
    ControlPlace Label2; // the house note
    ControlPlace clear, Command1, Command2, PasteOther;
    // The window's outer size, as the designer gave it (title bar and borders included).
    int windowWidth = 0;
    int windowHeight = 0;

    friend bool operator==(const AddressDialogLayout&, const AddressDialogLayout&) = default;
};

// What the window's title bar and borders take of its outer size.
inline constexpr int WindowNonClientWidth = 90;
inline constexpr int WindowNonClientHeight = 360;
// The height the "Российская Федерация" row adds.
inline constexpr int RussianFederationRowHeight = 360;

// The designed window (mode 0).
AddressDialogLayout DesignedAddressLayout();
// Modes 1 to 6: "! " before the region's caption, the OKTMO box shown, "МО:" for the city,
// "Иное описание местоположения:" for the other description.
void ApplyCommonChanges(AddressDialogLayout& layout);
// Modes 2 and 4, after the common changes: the street and everything below it, the other and
// informal descriptions and the button of "Иное" gone; the code boxes take the street's row
// and the two below it in the left column, and the window shrinks around them.
void ApplyShortLayout(AddressDialogLayout& layout);
// Mode 6, after the changes of mode 1: no informal description, the code rows moved up into
// its place.
void ApplyNoNoteLayout(AddressDialogLayout& layout);
// The check box's row above the left column: every left-column control (the code boxes of the
// short layout with them) 360 lower, the frame, the buttons and the window with them.
void AddRussianFederationRow(AddressDialogLayout& layout);

// Whether a version shows the row of "Российская Федерация" in a mode.
bool ShowsRussianFederationRow(int schemaVersion, int mode);

// The layout of a mode (outside 1 to 6: 0) for a schema version.
AddressDialogLayout AddressLayoutOfMode(int mode, int schemaVersion);

// The lower part of the window after a house look-up, with the note shown or hidden: the frame
// grows by the note's height, the buttons and the window follow; with the check box's row the
// note stands 400 below the structure's box.
void LayOutHouseNote(AddressDialogLayout& layout, bool noteVisible);
// The lower part as the window opened, without the note.
void RestoreCompactLayout(AddressDialogLayout& layout);

// The type templates of the house (7), building (8), structure (9) and apartment (10) lists;
// "_ литера" only in modes 1 to 6.
QStringList TypeTemplates(int level, int mode);

} // namespace kvx::address
