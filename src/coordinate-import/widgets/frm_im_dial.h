#pragma once
// frmImDial, "Копирование координат": the table whose points the Calculate command copies into
// the point table being calculated, and, for a drawing section, the types the existing and
// the new points get. The caller copies the rows itself.

#include "coordinate-import/widgets/style_boxes.h"
#include "document/document.h"
#include "drawing/coordinate_copy.h"

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kvx::coordinate_import {

// What the dialog keeps for the run: the choice, and what only its next opening reads back.
struct CopyDialogMemory {
    drawing::CoordinateCopyChoice choice; // its style unused: the shared style is the frame for existing points
    bool NewPointsKeepSourceStyles = false;
    drawing::ImportedGeometryStyle NewPointStyle;
    bool CopyAllCopiesRemembered = false;
};
CopyDialogMemory& copyDialogMemory();

// The tables the dialog offers, with their captions, by schema version.
struct CopySourceTable {
    const char16_t* fieldId;
    const char16_t* caption;
};
std::vector<CopySourceTable> copySourceTables(int schemaVersionCode);

class frmImDial : public QDialog {
    Q_OBJECT
public:
    // `style`: the shared imported style, the frame for existing points.
    frmImDial(document::Document& doc, bool drawingTarget, CopyDialogMemory& memory,
              drawing::ImportedGeometryStyle& style, QWidget* parent = nullptr);

    // Nothing to offer: the dialog is not to be shown (its message was given).
    bool empty() const { return empty_; }
    bool DialogAccepted() const { return accepted_; }

    QGroupBox* Frame1 = nullptr;
    QComboBox* Cm1 = nullptr;
    QCheckBox* AllEx = nullptr;
    std::array<QGroupBox*, 2> StyleFrame{}; // Frame2, Frame3
    std::array<QCheckBox*, 2> Ch1{};
    std::array<StyleBoxes*, 2> ICm1{}; // boxes 0-3 and 4-7
    QPushButton* Комманда2 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void Cm1_Click();
    void RefreshStyleFrame(int f);
    void ResetStyleFrame(int f);
    void OKButton_Click();
    void CancelButton_Click();

private:
    bool allChosen() const;

    document::Document& doc_;
    bool drawingTarget_ = false;
    CopyDialogMemory& memory_;
    drawing::ImportedGeometryStyle& style_;
    bool empty_ = false;
    bool accepted_ = false;
};

// The dialog as the Calculate command uses it: the choice after OK, nothing when it was
// cancelled or had nothing to offer. On OK for a drawing target the shared style takes the
// types for existing points.
std::optional<drawing::CoordinateCopyChoice> ChooseCoordinateCopy(document::Document& doc, bool drawingTarget,
                                                                  drawing::ImportedGeometryStyle& style,
                                                                  QWidget* parent = nullptr);

inline const QString AllSectionsItem = QStringLiteral("Все разделы");

} // namespace kvx::coordinate_import
