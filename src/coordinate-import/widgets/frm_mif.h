#pragma once
// frmMIF, "Параметры импорта из MapInfo": which attribute columns give the point names, the
// contour names and the notes of a MIF import, or that contours are numbered instead.

#include "coordinate-import/mif_reader.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace kvx::coordinate_import {

class frmMIF : public QDialog {
    Q_OBJECT
public:
    explicit frmMIF(MifDialogResults& results, QWidget* parent = nullptr);

    // Non-zero: OK keeps each list's position; 0: its text.
    int koordIm = 0;

    // The three lists get "(нет)" and the columns; the first column is chosen for the point
    // names. Without a note column the note list stays at "(нет)", disabled; with
    // MifAutoNumberContours from an earlier import the box is ticked.
    void fill(const QStringList& columns, bool hasNoteColumn);

    bool DialogAccepted() const { return accepted_; }

    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* Combo2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* Combo3 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void Check1_Click();
    void OKButton_Click();
    void CancelButton_Click();

private:
    MifDialogResults& results_;
    bool accepted_ = false;
};

// The reader's use of the dialog: the results' columns emptied, the lists filled, the dialog
// shown modally; true when confirmed.
bool ShowMifColumns(const MifAttributes& attributes, bool hasNoteColumn, MifDialogResults& results,
                    QWidget* parent = nullptr);

} // namespace kvx::coordinate_import
