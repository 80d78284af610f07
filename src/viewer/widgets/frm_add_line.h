#pragma once
// The connection-line dialog `frmAddLine` ("Добавить дополнительные соединения"): rows of a
// line table ("ЧУЛинии", "ПУЛинии") that join one start point of the point table beside it to
// ticked end points, with a line style, a colour, the length label and a note. Modal; it
// writes into the line table itself, marks the project modified and stays open for more.
//
//     frmAddLine dialog(doc, lineTableCode);
//     if (dialog.Form_Load())   // false: the catalogue is empty, the user was told
//         dialog.exec();

#include "document/document.h"

#include <QDialog>
#include <QString>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvx::viewer {

class frmAddLine final : public QDialog {
    Q_OBJECT
public:
    frmAddLine(document::Document& doc, int lineTableCode, QWidget* parent = nullptr);

    bool Form_Load();

    // Selects the first item of the picker whose text is `text` exactly, else the first item.
    static void ВыбратьСтроку(QComboBox& picker, const QString& text);

    void Ch1_Click(int index);
    void Cmd1_Click(int index);
    void Отметить_Click(int index);
    void ICm1_Click(int index);
    void OKButton_Click();
    void CancelButton_Click();

    // ---- Controls --------------------------------------------------------------------------
    QComboBox* cmbStart() const { return cmbStart_; }
    QCheckBox* chkClear() const { return chkClear_; }
    QCheckBox* Ch1(int index) const { return ch1_[index]; }
    QPushButton* Cmd1(int index) const { return cmd1_[index]; }
    QPushButton* Отметить(int index) const { return mark_[index]; }
    // Picker 2 the line style, 3 the colour.
    QComboBox* ICm1(int index) const { return index == 2 ? lineStyle_ : colour_; }
    QCheckBox* chkDlina() const { return chkDlina_; }
    QLineEdit* txtNote() const { return txtNote_; }
    QPushButton* OKButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // ---- State -----------------------------------------------------------------------------
    struct CandidatePoint {
        QString label;
        QString tick; // "" until shown, then "0" or "1"
    };
    QVector<CandidatePoint> CandidatePoints;
    int CurrentPage = 0;
    bool PagingInProgress = false;

    static constexpr int PageSize = 10;
    int pageCount() const;

private:
    void ShowEndPointPage();
    // What a picker showed before its last item was chosen, shown again when the choice is
    // cancelled.
    void restorePicker(QComboBox& picker, const QString& text);

    document::Document& doc_;
    int lineTableCode_;
    QString shownStyle_;
    QString shownColour_;

    QComboBox* cmbStart_ = nullptr;
    QCheckBox* chkClear_ = nullptr;
    QCheckBox* ch1_[PageSize] = {};
    QPushButton* cmd1_[2] = {};
    QPushButton* mark_[2] = {};
    QComboBox* lineStyle_ = nullptr;
    QComboBox* colour_ = nullptr;
    QCheckBox* chkDlina_ = nullptr;
    QLineEdit* txtNote_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace kvx::viewer
