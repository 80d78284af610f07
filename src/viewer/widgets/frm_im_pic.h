#pragma once
// The raster copy dialog `frmImPic` ("Копирование растра"): the section copies with a
// registered raster, each previewed from its picture file. Modal; the caller hands it the
// entries and the table they come from and takes the chosen entry back.
//
//     frmImPic dialog(items, document::RasterTable());
//     if (dialog.Form_Load() && dialog.exec() == QDialog::Accepted)
//         use(*dialog.chosen());

#include "document/other_file_rasters.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace kvx::viewer {

class frmImPic final : public QDialog {
    Q_OBJECT
public:
    frmImPic(QList<document::RasterCopyItem> items, const document::RasterRecordTable& table,
             QWidget* parent = nullptr);

    // False, after its message, when there is nothing to list; the dialog is then not shown.
    bool Form_Load();
    void Cm1_Click();
    void OKButton_Click();
    void CancelButton_Click();

    // The entry chosen by OK; std::nullopt otherwise.
    const std::optional<document::RasterCopyItem>& chosen() const { return chosen_; }

    QComboBox* Cm1() const { return cm1_; }
    QLabel* Pic1() const { return pic1_; }
    QPushButton* OKButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPreview();

    QList<document::RasterCopyItem> items_;
    const document::RasterRecordTable& table_;
    std::optional<document::RasterCopyItem> chosen_;
    QPixmap picture_;
    QComboBox* cm1_ = nullptr;
    QLabel* pic1_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace kvx::viewer
