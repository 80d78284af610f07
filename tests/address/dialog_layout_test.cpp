/*
 * Checks the geometry of the address dialog without opening a window. AddressLayoutOfMode returns
 * a plain value with the place, caption and visibility of each control for a mode and a version,
 * and the tests compare it with fixed numbers or with a second layout. LayOutHouseNote and
 * RestoreCompactLayout then change such a value in place. A recurring 360 is the height of the
 * extra row that version 6 adds at the top.
 */
#include "address/dialog_layout.h"

#include <gtest/gtest.h>

using namespace kvx::address;

// Lets gtest print a rectangle readably when a comparison fails. It is found through the namespace
// of QRect, the global one, so it would be overlooked inside the unnamed namespace below.
void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "(" << r.left() << ", " << r.top() << ", " << r.width() << " x " << r.height() << ")";
}

namespace {

// Every label of a box stands on the box's row.
void expectOnRow(const ControlPlace& label, const ControlPlace& box)
{
    EXPECT_EQ(label.rect.top(), box.rect.top()) << label.caption.toStdString();
    // The edge is computed as left plus width because QRect::right() is one less than that.
    EXPECT_LE(label.rect.left() + label.rect.width(), box.rect.left()) << label.caption.toStdString();
}

// Not a real rectangle: it packs the frame's height, the buttons' top, and the window's width and
// height into one value, so that a single comparison covers the four.
QRect lowerPart(const AddressDialogLayout& l)
{
    return QRect(l.Frame1.rect.height(), l.Command1.rect.top(), l.windowWidth, l.windowHeight);
}

} // namespace

TEST(AddressDialogLayout, ShortLayoutPutsTheCodesIntoTheLeftColumn)
{
    for (const int version : {3, 6}) {
        SCOPED_TRACE(version);
        // Version 6 pushes everything in this single column down by one row, buttons and window
        // height included.
        const int row = version == 6 ? 360 : 0;
        const AddressDialogLayout l = AddressLayoutOfMode(2, version);
        EXPECT_EQ(l.Txt1.rect, QRect(1800, 2880 + row, 3255, 285));
        EXPECT_EQ(l.Txt2.rect, QRect(1800, 3240 + row, 3255, 285));
        EXPECT_EQ(l.txt3.rect, QRect(1800, 3600 + row, 3255, 285));
        // The short layout names the code boxes with labels 1, 12 and 5. Labels 2, 3 and 17, which
        // do this in the wide layout, are hidden further down.
        expectOnRow(l.Label1[1], l.Txt1);
        expectOnRow(l.Label1[12], l.Txt2);
        expectOnRow(l.Label1[5], l.txt3);
        EXPECT_EQ(l.Label1[1].caption, "ОКАТО:");
        EXPECT_EQ(l.Label1[12].caption, "! КЛАДР:");
        EXPECT_EQ(l.Label1[5].caption, "ОКТМО:");
        EXPECT_EQ(l.Label1[9].caption, "! Регион:");
        EXPECT_TRUE(l.txt3.visible && l.txt3.enabled);
        EXPECT_EQ(l.Frame1.rect, QRect(50, 0, 5205, 4035 + row));
        // The buttons start 50 below the frame, 4035 + 50 = 4085, and end at its width: 3870 +
        // 1335 = 5205. Command1 ends at 2485 + 1335 = 3820, which leaves a gap of 50 between the
        // two.
        EXPECT_EQ(l.Command2.rect, QRect(3870, 4085 + row, 1335, 315));
        EXPECT_EQ(l.Command1.rect, QRect(2485, 4085 + row, 1335, 315));
        EXPECT_EQ(l.clear.rect.top(), 4085 + row);
        EXPECT_EQ(l.windowWidth, 5340);
        EXPECT_EQ(l.windowHeight, 4850 + row);
        // A control that is gone must be disabled as well as invisible; either flag left on fails
        // the check.
        for (const ControlPlace* gone :
             {&l.Other, &l.Note, &l.Com[6], &l.Com[7], &l.Com[8], &l.Com[9], &l.Com[10], &l.PasteOther})
            EXPECT_FALSE(gone->visible || gone->enabled);
        for (size_t i : {2, 3, 4, 6, 7, 15, 17})
            EXPECT_FALSE(l.Label1[i].visible) << i;
        EXPECT_EQ(l.chkRF.visible, version == 6);
    }
}

TEST(AddressDialogLayout, ModeSixMovesTheCodeRowsUp)
{
    const AddressDialogLayout l = AddressLayoutOfMode(6, 3);
    EXPECT_FALSE(l.Note.visible || l.Note.enabled || l.Label1[7].visible);
    // The three code rows keep their distance of 360 while they move into the room left by the
    // hidden note.
    EXPECT_EQ(l.Txt1.rect.top(), 1320);
    EXPECT_EQ(l.Txt2.rect.top(), 1680);
    EXPECT_EQ(l.txt3.rect.top(), 2040);
    expectOnRow(l.Label1[2], l.Txt1);
    expectOnRow(l.Label1[3], l.Txt2);
    expectOnRow(l.Label1[17], l.txt3);
    EXPECT_EQ(l.Label1[3].caption, "! Код КЛАДР:");
    EXPECT_TRUE(l.Label1[17].visible && l.txt3.visible && l.txt3.enabled);
    EXPECT_TRUE(l.PasteOther.visible);
    EXPECT_EQ(l.Frame1.rect, QRect(120, 0, 10455, 4215));
}

TEST(AddressDialogLayout, CaptionsOfTheModes)
{
    struct Case {
        int mode;
        const char* region;
        const char* okato;
        const char* kladr;
        const char* city;
        // Tells whether the third code row, label 17 with txt3, is there. Modes 0 and 7 do without
        // it and also without the "!" marks in the captions.
        bool oktmo;
        bool room;
    };
    const Case cases[] = {
        {0, "Регион:", "Код ОКАТО:", "Код КЛАДР:", "Город:", false, false},
        {7, "Регион:", "Код ОКАТО:", "Код КЛАДР:", "Город:", false, false},
        {1, "! Регион:", "Код ОКАТО:", "! Код КЛАДР:", "МО:", true, false},
        {3, "! Регион:", "ОКАТО:", "! КЛАДР:", "МО:", true, false},
        {5, "! Регион:", "Код ОКАТО:", "! Код КЛАДР:", "МО:", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const AddressDialogLayout l = AddressLayoutOfMode(c.mode, 3);
        EXPECT_EQ(l.Label1[9].caption, QString::fromUtf8(c.region));
        EXPECT_EQ(l.Label1[2].caption, QString::fromUtf8(c.okato));
        EXPECT_EQ(l.Label1[3].caption, QString::fromUtf8(c.kladr));
        EXPECT_EQ(l.Label1[0].caption, QString::fromUtf8(c.city));
        EXPECT_EQ(l.Label1[17].visible, c.oktmo);
        EXPECT_EQ(l.txt3.visible && l.txt3.enabled, c.oktmo);
        EXPECT_EQ(l.txtNumberRoom.visible && l.lblNumberRoom.visible, c.room);
        EXPECT_FALSE(l.Name_Cons.visible || l.Label1[16].visible);
        EXPECT_EQ(l.Label1[15].caption, c.mode >= 1 && c.mode <= 6 ? "Иное описание местоположения:" : "Иное:");
    }
    EXPECT_EQ(TypeTemplates(9, 0).size(), 3);
    EXPECT_EQ(TypeTemplates(9, 1).last(), "_ литера");
}

// The row of "Российская Федерация": the left column 360 lower, the right one where it was.
TEST(AddressDialogLayout, RussianFederationRowShiftsTheLeftColumn)
{
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        const AddressDialogLayout plain = AddressLayoutOfMode(mode, 3);
        const AddressDialogLayout row = AddressLayoutOfMode(mode, 6);
        EXPECT_FALSE(plain.chkRF.visible);
        EXPECT_TRUE(row.chkRF.visible);
        EXPECT_EQ(row.chkRF.rect, QRect(1800, 240, 3135, 255));
        // Only the position may change, so comparing with the translated rectangle also proves
        // that width and height stay the same.
        for (size_t k = 0; k < plain.Com.size(); ++k)
            EXPECT_EQ(row.Com[k].rect, plain.Com[k].rect.translated(0, 360)) << k;
        EXPECT_EQ(row.Index1.rect, plain.Index1.rect.translated(0, 360));
        for (size_t i : {0, 1, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14})
            EXPECT_EQ(row.Label1[i].rect, plain.Label1[i].rect.translated(0, 360)) << i;
        // These labels belong to the right column, which does not move, as the checks of Txt1 and
        // Other confirm for its boxes.
        for (size_t i : {2, 3, 7, 15, 17})
            EXPECT_EQ(row.Label1[i].rect, plain.Label1[i].rect) << i;
        EXPECT_EQ(row.Txt1.rect, plain.Txt1.rect);
        EXPECT_EQ(row.Other.rect, plain.Other.rect);
        EXPECT_EQ(row.Frame1.rect.height(), 4215 + 360);
        EXPECT_EQ(row.PasteOther.rect.top(), 4320 + 360);
        EXPECT_EQ(row.windowHeight, 5040 + 360);
    }
    // Both arguments matter together: 63 shows the row with 1 but not with 4, whereas 6 shows it
    // with 4 too.
    EXPECT_TRUE(ShowsRussianFederationRow(63, 1));
    EXPECT_FALSE(ShowsRussianFederationRow(63, 4));
    EXPECT_TRUE(ShowsRussianFederationRow(6, 4));
    EXPECT_FALSE(ShowsRussianFederationRow(3, 1));
}

// The lower part after a house look-up (frame height, buttons' top, window size) and as the
// move into "Иное" restores it.
TEST(AddressDialogLayout, HouseNoteAndCompactLayout)
{
    for (const int version : {3, 6}) {
        SCOPED_TRACE(version);
        // The frame's height without the note: 4215, or 4215 + 360 = 4575 with the extra row.
        const int base = version == 6 ? 4575 : 4215;
        AddressDialogLayout l = AddressLayoutOfMode(1, version);
        const int width = l.windowWidth;
        LayOutHouseNote(l, true);
        EXPECT_TRUE(l.Label2.visible);
        // For version 3 the frame grows from 4215 to 4600, the buttons move to 4705 and the window
        // becomes 5485 high. The buttons stay 105 below the frame, with the note or without it,
        // and the width is not touched.
        EXPECT_EQ(lowerPart(l), QRect(285 + base + 100, 285 + base + 205, width, 285 + base + 985));
        EXPECT_EQ(l.Label2.rect.top(), version == 6 ? l.Com[9].rect.top() + 400 : 4250);
        EXPECT_EQ(l.clear.rect.top(), l.PasteOther.rect.top());
        LayOutHouseNote(l, false);
        EXPECT_FALSE(l.Label2.visible);
        // Switching the note off is not the same as restoring the opening layout: in version 6 the
        // window is 5475 high here but opens at 5400. Only RestoreCompactLayout leads back to
        // that.
        EXPECT_EQ(lowerPart(l), QRect(base, base + 105, width, base + 900));
        LayOutHouseNote(l, true);
        RestoreCompactLayout(l);
        EXPECT_FALSE(l.Label2.visible);
        const AddressDialogLayout opened = AddressLayoutOfMode(1, version);
        l.Label2.rect = opened.Label2.rect; // hidden, wherever it stands
        // Compares the whole layout, so a control that LayOutHouseNote moves and
        // RestoreCompactLayout forgets makes this fail.
        EXPECT_EQ(l, opened) << "the layout the window opened with";
    }
}
