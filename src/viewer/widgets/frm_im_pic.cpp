/*
 * Lets the user choose the section copy whose raster is to be copied and previews its picture.
 * Form_Load fills the list and has to run before exec, because the constructor leaves the list
 * empty. List positions match positions in items_, which is how Cm1_Click and OKButton_Click turn
 * the current index into an entry. The full-size picture stays in picture_, so showPreview can
 * rescale it after a resize without reading the file again.
 */
#include "viewer/widgets/frm_im_pic.h"

#include "platform/files.h"
#include "platform/prompts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvx::viewer {

// The table is held by reference and must outlive the dialog; the items are the dialog's own.
frmImPic::frmImPic(QList<document::RasterCopyItem> items, const document::RasterRecordTable& table, QWidget* parent)
    : QDialog(parent), items_(std::move(items)), table_(table)
{
    setObjectName(QStringLiteral("frmImPic"));
    setWindowTitle(QStringLiteral("Копирование растра"));
    setModal(true);
    auto* top = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Выберите раздел (экземпляр раздела)"), this);
    auto* inside = new QVBoxLayout(frame);
    cm1_ = new QComboBox(frame);
    cm1_->setObjectName(QStringLiteral("Cm1"));
    pic1_ = new QLabel(frame);
    pic1_->setObjectName(QStringLiteral("Pic1"));
    pic1_->setAlignment(Qt::AlignCenter);
    // An explicit minimum also replaces the label's own hint, which grows with its pixmap and
    // would keep the dialog from being made smaller again.
    pic1_->setMinimumSize(320, 240);
    pic1_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    pic1_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    inside->addWidget(cm1_);
    inside->addWidget(pic1_, 1);
    top->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OKButton"));
    cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    top->addLayout(buttons);
    connect(cm1_, &QComboBox::activated, this, [this] { Cm1_Click(); });
    connect(ok_, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    resize(420, 380);
}

bool frmImPic::Form_Load()
{
    chosen_.reset();
    cm1_->clear();
    for (const document::RasterCopyItem& item : std::as_const(items_))
        cm1_->addItem(item.caption);
    if (cm1_->count() == 0) {
        platform::prompts().warning(QStringLiteral(
            "В данном плане нет зарегистрированных растров, которые можно было бы скопировать в этот раздел."));
        return false;
    }
    cm1_->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the first preview is requested here. If it fails
    // the dialog still opens, and the entry can still be chosen.
    Cm1_Click();
    return true;
}

void frmImPic::Cm1_Click()
{
    const int i = cm1_->currentIndex();
    if (i < 0 || i >= items_.size())
        return;
    const document::RasterRecord* r = table_.find(items_[i].section, items_[i].copy);
    const QString name = r ? r->FileName.trimmed() : QString();
    if (name.isEmpty()) {
        platform::prompts().warning(QStringLiteral("В этом разделе не указано имя файла растра."));
        return;
    }
    // A file that is not there leaves the preview as it was.
    if (!platform::Files().fileExists(name))
        return;
    picture_ = QPixmap(name);
    showPreview();
}

void frmImPic::showPreview()
{
    if (picture_.isNull())
        pic1_->clear();
    else
        pic1_->setPixmap(picture_.scaled(pic1_->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void frmImPic::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    showPreview();
}

void frmImPic::OKButton_Click()
{
    const int i = cm1_->currentIndex();
    if (i >= 0 && i < items_.size())
        chosen_ = items_[i];
    else
        chosen_.reset();
    chosen_ ? accept() : reject();
}

void frmImPic::CancelButton_Click()
{
    chosen_.reset();
    reject();
}

} // namespace kvx::viewer
