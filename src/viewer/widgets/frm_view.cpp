/*
 * Runs the modal drawing viewer: toolbar, style pickers, scroll bars, status bar and a painted
 * surface over the drawing data handed in by the caller. Form_Load resets the state and may refuse
 * to open; until it sets ViewerLoaded, ОбновитьЧертеж draws nothing. User input changes the zoom,
 * the bars, the selection or a record's style, and a drawing pass then renders the image that
 * ViewerPicture paints. In raster mode two clicks fill the raster record, and a completed
 * registration switches to the plan. A refused load and the end of the dialog both go through
 * Form_Unload, whose body runs once.
 */
#include "viewer/widgets/frm_view.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/raster_record.h"
#include "document/raster_registration.h"
#include "frame/array_bounds.h"
#include "frame/numbers.h"
#include "frame/program_window.h"
#include "frame/style_vocabularies.h"
#include "frame/user_paths.h"
#include "frame/widgets/mouse_wheel.h"
#include "frame/widgets/style_combos.h"
#include "frame/widgets/window_placement.h"
#include "platform/prompts.h"
#include "viewer/selection.h"
#include "viewer/viewer_window_rules.h"
#include "viewer/widgets/viewer_icons.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace kvx::viewer {

namespace {

constexpr qint32 RegistrationCrossColour = 0x0000FF; // red

// The key doubles as the action's object name, by which key() finds it and Toolbar1_ButtonClick
// tells the buttons apart. A twoState button stays pressed, and its checked state is read when it
// is needed.
struct KeyRow {
    const char* key;
    const char16_t* tip;
    bool twoState;
};

// In their order on the toolbar.
constexpr KeyRow Keys[] = {
    {"keyHand", u"Переместить", false},        {"keyReg", u"Регистрация растра", false},
    {"keyPoint", u"Рисование точек", false},   {"keyLarge", u"Увеличить масштаб", false},
    {"keySmall", u"Уменьшить масштаб", false}, {"keyABC", u"Отображать подписи", true},
    {"keyClose", u"Удалить растр", false},     {"keyItalic", u"Курсив", true},
    {"keyUnder", u"Подчеркивание", true},      {"keyMetr", u"Расстояние", true},
};

using frame::twipsToPixelsX;
using frame::twipsToPixelsY;

QRect toPixels(const TwipRect& r)
{
    return {twipsToPixelsX(r.left), twipsToPixelsY(r.top), twipsToPixelsX(r.width), twipsToPixelsY(r.height)};
}

ScrollBarState stateOf(const QScrollBar* bar)
{
    return {bar->minimum(), bar->maximum(), bar->value()};
}

// The mouse buttons held, as a bit set: 1 left, 2 right, 4 middle.
int buttonsOf(Qt::MouseButtons b)
{
    // Left and right held together give 3, and no button gives 0, which Pic1_MouseMove takes as
    // plain pointer movement.
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// Restyles of the section's drawing may be written back into its tables.
bool drawingEditable(int section)
{
    return document::document().definitions().SectionHasDrawing.value(section, false);
}

// "МППечСокКадНомера" is ticked.
bool shortNumbersTicked()
{
    document::Document& doc = document::document();
    const int row = doc.definitions().НомерЗакладки(QStringLiteral("МППечСокКадНомера"));
    // A negative row means the definition was not found; it counts as not ticked, and the element
    // is not read.
    return row >= 0 && doc.Элемент(row, 0).checked();
}

} // namespace

// One set of backups for the whole program, created at the first call. It outlives the window, so
// Form_Load has to overwrite what an earlier viewer left in it.
ViewerBackups& viewerBackups()
{
    static ViewerBackups backups;
    return backups;
}

// ---- Pic1 -------------------------------------------------------------------------------

ViewerPicture::ViewerPicture(frmView& view) : QWidget(&view), view_(view)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt then skips erasing the background, which obliges paintEvent to cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held and the coordinate read-out would
    // stand still.
    setMouseTracking(true);
}

void ViewerPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Fills what the image does not cover, for instance when the widget has grown since the last
    // drawing pass.
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, view_.drawnImage());
}

void ViewerPicture::mousePressEvent(QMouseEvent* e)
{
    // The handlers receive content coordinates, not pixels: metres for the plan, picture pixels in
    // raster mode.
    const QPointF at = view_.pointerPosition(e->position());
    view_.Pic1_MouseDown(buttonsOf(e->button()), at.x(), at.y());
}

void ViewerPicture::mouseMoveEvent(QMouseEvent* e)
{
    // A move event's button() is empty, so the held buttons are taken from buttons(); otherwise a
    // drag would look like a move without a button.
    const QPointF at = view_.pointerPosition(e->position());
    view_.Pic1_MouseMove(buttonsOf(e->buttons()), at.x(), at.y());
}

void ViewerPicture::mouseReleaseEvent(QMouseEvent* e)
{
    const QPointF at = view_.pointerPosition(e->position());
    view_.Pic1_MouseUp(buttonsOf(e->button()), at.x(), at.y());
}

// ---- frmView ----------------------------------------------------------------------------

frmView::frmView(frame::ProgramWindow& window, drawing::DrawingData& data, QWidget* parent)
    : QDialog(parent), window_(window), data_(data), surface_(frame::twipsPerPixelX(), frame::twipsPerPixelY())
{
    setObjectName(QStringLiteral("frmView"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    buildControls();
}

frmView::~frmView() = default;

// Marks the project itself, for raster changes written straight into the document's record.
// Restyles go through restyled() instead, which sets ViewerModified.
void frmView::markProjectModified()
{
    document::document().setModified(true);
    window_.refreshCaption();
}

void frmView::buildControls()
{
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setIconSize(QSize(20, 20));
    toolbar_->setFocusPolicy(Qt::NoFocus);
    for (const KeyRow& k : Keys) {
        const QString name = QString::fromLatin1(k.key);
        QAction* a = toolbar_->addAction(viewerToolbarIcon(name), QString::fromUtf16(k.tip));
        a->setObjectName(name);
        a->setToolTip(QString::fromUtf16(k.tip));
        a->setCheckable(k.twoState);
        connect(a, &QAction::triggered, this, [this, name] { Toolbar1_ButtonClick(name); });
        // The buttons take no focus, so after a click the arrow and zoom keys still reach the
        // viewer.
        if (QWidget* w = toolbar_->widgetForAction(a))
            w->setFocusPolicy(Qt::NoFocus);
    }

    frame1_ = new QFrame(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    for (int i = 0; i < 3; ++i) {
        icm1_[i] = new QComboBox(frame1_);
        icm1_[i]->setObjectName(QStringLiteral("ICm1_%1").arg(i));
        icm1_[i]->setEditable(true);
        // A typed text is a value, never a new item: the last item keeps its meaning.
        icm1_[i]->setInsertPolicy(QComboBox::NoInsert);
        // activated and textEdited report the user's actions only. Setting an index or a text from
        // code does not start a restyle through them.
        connect(icm1_[i], &QComboBox::activated, this, [this, i] { ICm1_Click(i); });
        connect(icm1_[i]->lineEdit(), &QLineEdit::textEdited, this, [this, i] { ICm1_Change(i); });
    }
    combo1_ = new QComboBox(frame1_);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setPlaceholderText(QStringLiteral("Просмотр листа"));
    connect(combo1_, &QComboBox::activated, this, [this] { ShowSheet(false); });
    const int comboHeight = icm1_[0]->sizeHint().height();
    // The place constants have a height of 0, so each picker takes the first one's preferred
    // height, and their left and width are converted from twips.
    const auto place = [&](QWidget* w, const TwipRect& r) {
        w->setGeometry(twipsToPixelsX(r.left), 0, twipsToPixelsX(r.width), comboHeight);
    };
    place(icm1_[0], SymbolPickerPlace);
    place(icm1_[2], LineStylePickerPlace);
    place(icm1_[1], ColourPickerPlace);
    place(combo1_, SheetListPlace);
    frame1_->resize(twipsToPixelsX(SheetListPlace.left + SheetListPlace.width), comboHeight);

    pic1_ = new ViewerPicture(*this);
    pic1_->setObjectName(QStringLiteral("Pic1"));
    hs1_ = new QScrollBar(Qt::Horizontal, this);
    hs1_->setObjectName(QStringLiteral("HS1"));
    vs1_ = new QScrollBar(Qt::Vertical, this);
    vs1_->setObjectName(QStringLiteral("VS1"));
    for (QScrollBar* bar : {hs1_, vs1_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        // Changing a bar's value is enough to redraw. Code that moves both bars has to block these
        // signals and redraw once itself.
        connect(bar, &QScrollBar::valueChanged, this, [this] { ОбновитьЧертеж(); });
    }

    sb2_ = new QWidget(this);
    sb2_->setObjectName(QStringLiteral("SB2"));
    const QString designTexts[3] = {QStringLiteral("Координата X"), QStringLiteral("Координата Y"), QString()};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(designTexts[i], sb2_);
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_[i]->setContentsMargins(3, 0, 3, 0);
        // QLabel has no click signal, so presses on the panels are caught in eventFilter, which
        // numbers them from 1.
        panels_[i]->installEventFilter(this);
    }
}

// Works because QToolBar::addAction makes the toolbar the parent of the action. An unknown name
// gives nullptr, which most callers do not expect, so the names they pass must match the Keys
// table.
QAction* frmView::key(const QString& name) const
{
    return toolbar_->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// Looked up anew at each use. The result is nullptr when the table has no record for this section
// and copy, so it has to be tested.
document::RasterRecord* frmView::raster() const
{
    return document::RasterTable().find(data_.ViewerSection, data_.ViewerCopy);
}

void frmView::placeFrame1()
{
    // The position of keyMetr is known only after the toolbar has been laid out, so the layout is
    // forced before x() and width() are read.
    toolbar_->adjustSize();
    if (toolbar_->layout())
        toolbar_->layout()->activate();
    const QWidget* metr = toolbar_->widgetForAction(key(QStringLiteral("keyMetr")));
    if (!metr)
        return;
    const double tx = frame::twipsPerPixelX();
    // The 90 twip gap is added in twips and the sum converted back. At 15 twips per pixel, a key
    // at 300 and 30 wide gives 4500 + 450 + 90 = 5040 twips, or 336 pixels.
    const int left = frame1Left(int(std::lround(metr->x() * tx)), int(std::lround(metr->width() * tx)));
    const int rowHeight = twipsToPixelsY(ToolbarHeight);
    frame1_->move(twipsToPixelsX(left), std::max(0, (rowHeight - frame1_->height()) / 2));
    // The frame and the toolbar are siblings that may overlap, so the pickers are kept on top.
    frame1_->raise();
}

// Returns false, after a message, when a picture needed cannot be read or when the drawing is too
// small to scale and has no registered raster. Each refusal calls Form_Unload itself, because done
// does not run for a dialog that was not started.
bool frmView::Form_Load()
{
    QCoreApplication::processEvents();
    WholeDrawingShown = true;
    placeFrame1();
    ViewerBackups& backups = viewerBackups();
    // Taken before ShowSheet can run: with no sheet selected it copies the backups into the
    // drawing arrays, and an earlier viewer's backups would replace this drawing.
    backups.PointArrayBackup = data_.DrawingPointArray;
    backups.LineArrayBackup = data_.DrawingLineArray;
    // Keeps ОбновитьЧертеж quiet while the bars, the zoom and the picture are still being reset
    // below.
    ViewerLoaded = false;
    SheetColumns = 1;
    SheetRows = 1;
    combo1_->setVisible(SheetColumns * SheetRows >= 2);
    if (SheetColumns * SheetRows > 1)
        FillSheetList();
    SelectedPoint = -1;
    SelectedLine = -1;
    frame::RestoreFormPlacement(this, QStringLiteral("View"));
    data_.ViewerModified = false;
    ЗаголовокОкна();
    ZoomFactor = 1;
    for (QScrollBar* bar : {vs1_, hs1_}) {
        bar->setRange(-1000, 1000);
        bar->setValue(0);
        // With a maximum of 1000 a page is 100 and a single step 10. The arrow keys do not use
        // these steps; they go through arrowStepped.
        bar->setPageStep(bar->maximum() / 10);
        bar->setSingleStep(bar->maximum() / 100);
    }
    RegistrationClicks = 0;
    picture_ = QImage();

    frame::FillPointSymbolCombo(*icm1_[0]);
    frame::FillColorCombo(*icm1_[1]);
    frame::FillLineStyleCombo(*icm1_[2]);
    for (QComboBox* c : icm1_)
        c->setCurrentIndex(0);
    ShowSelectionStyle();
    if (!drawingEditable(data_.ViewerSection))
        for (QComboBox* c : icm1_)
            c->setEnabled(false);

    document::RasterRecord* r = raster();
    int error = 0;
    QString description;
    if (data_.ViewerRasterMode) {
        // A completed registration enables keyABC again; the other three follow the selection in
        // ShowSelectionStyle.
        for (const char* k : {"keyItalic", "keyUnder", "keyMetr", "keyABC"})
            key(QString::fromLatin1(k))->setEnabled(false);
        if (!loadPicture(error, description)) {
            platform::prompts().message(QStringLiteral("Произошла ошибка при вставке растра. Возможно файл растра не "
                                                       "соответствует формату. Ошибка: ")
                                            + QString::number(error) + u' ' + description,
                                        platform::MessageIcon::Warning, platform::MessageButtons::Ok,
                                        platform::Answer::Ok, {});
            Form_Unload();
            return false;
        }
        if (r) {
            // At least 1, the same lower limit DrawViewerRaster applies, so the record and the
            // drawing agree on the picture's size.
            r->PictureHeight = picture_.height() == 0 ? 1 : picture_.height();
            r->PictureWidth = picture_.width() == 0 ? 1 : picture_.width();
        }
        SB2(3)->setText(QStringLiteral("Выделите 2 точки на растре и укажите их координаты."));
    } else {
        const bool registered = r && r->Registered;
        // The upper bound is the last index, so below 1 means one point or none. With none the
        // symbol stays empty, and passesRadiusTest refuses it.
        if (frame::SafeUBound(data_.DrawingPointArray) < 1 && !registered) {
            const QString symbol = data_.DrawingPointArray.empty() ? QString() : data_.DrawingPointArray.front().Symbol;
            if (!passesRadiusTest(symbol)) {
                platform::prompts().message(
                    QStringLiteral("Просмотр не может быть выполнен, т.к. необходимо минимум 2 точки для расчета "
                                   "масштаба, либо наличие зарегистрированного в этом разделе растрового изображения."),
                    platform::MessageIcon::Warning, platform::MessageButtons::Ok, platform::Answer::Ok, {});
                Form_Unload();
                return false;
            }
        }
        if (registered) {
            if (!loadPicture(error, description)) {
                const platform::Answer a = platform::prompts().message(
                    QStringLiteral("Произошла ошибка при открытии растра: ") + QString::number(error) + u' '
                        + description + QStringLiteral(" Удалить растр из раздела?"),
                    platform::MessageIcon::Warning, platform::MessageButtons::YesNo, platform::Answer::No, {});
                // Any answer but Yes keeps the record and leaves the viewer closed, so the
                // registration is not lost when its file cannot be read.
                if (a != platform::Answer::Yes) {
                    Form_Unload();
                    return false;
                }
                // The plan is still worth seeing without its raster.
                document::ClearRasterRecord(data_.ViewerSection, data_.ViewerCopy);
                markProjectModified();
                key(QStringLiteral("keyClose"))->setEnabled(false);
            }
        } else {
            key(QStringLiteral("keyClose"))->setEnabled(false);
        }
        SB2(3)->setText(LoadNotice.isEmpty() ? QStringLiteral("Готово.") : LoadNotice);
        SB2(3)->setToolTip(LoadNotice);
    }
    // Nothing has been drawn yet. The resize event Qt delivers when the dialog is shown leads
    // through Form_Resize to the first pass, which needs this flag.
    ViewerLoaded = true;
    frame::HookViewWheel(
        this, [this] { Увеличить(); }, [this] { Уменьшить(); });
    // Tells Form_Unload that there is a hook to remove; a refused load returns before reaching
    // this point.
    wheelHooked_ = true;
    // The surface does not use the keys itself, so Qt hands them on to its parent, where
    // keyPressEvent handles them.
    pic1_->setFocus();
    return true;
}

// Empties picture_ first, so a failed read leaves no earlier picture behind. error and description
// are set on failure only. Without a record the file name is empty and the read fails like any
// other.
bool frmView::loadPicture(int& error, QString& description)
{
    picture_ = QImage();
    const document::RasterRecord* r = raster();
    QImageReader reader(r ? r->FileName : QString());
    QImage image = reader.read();
    if (image.isNull()) {
        error = int(reader.error());
        description = reader.errorString();
        return false;
    }
    picture_ = std::move(image);
    return true;
}

void frmView::ЗаголовокОкна()
{
    setWindowTitle(viewerCaption(window_.tabCaption(), data_.ViewerModified, data_.ViewerRasterMode));
}

void frmView::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmView::Form_Resize()
{
    // A minimised window has no useful size, so the controls keep their places until it is
    // restored.
    if (isMinimized())
        return;
    const ViewerLayout l = viewerLayout(int(std::lround(width() * frame::twipsPerPixelX())),
                                        int(std::lround(height() * frame::twipsPerPixelY())));
    // Goes before the toolbar's geometry is set: it shrinks the toolbar to its preferred size to
    // measure it, and the toolbar's width is then taken from the frame's new position.
    placeFrame1();
    toolbar_->setGeometry(0, 0, std::max(toolbar_->sizeHint().width(), frame1_->x()), twipsToPixelsY(ToolbarHeight));
    pic1_->setGeometry(toPixels(l.Pic1));
    hs1_->setGeometry(toPixels(l.HS1));
    vs1_->setGeometry(toPixels(l.VS1));
    const QRect bar = toPixels(l.SB2);
    // The height runs to the window's bottom edge instead of being converted from twips, so
    // rounding leaves no gap there.
    sb2_->setGeometry(0, bar.top(), width(), height() - bar.top());
    // A pointer panel holds a full read-out ("Y = 2200000,00 пиксел") in the font it has.
    const int margins =
        panels_[0]->contentsMargins().left() + panels_[0]->contentsMargins().right() + 2 * panels_[0]->frameWidth();
    const int readout =
        std::max(twipsToPixelsX(ReadoutPanelWidth),
                 panels_[0]->fontMetrics().horizontalAdvance(QStringLiteral("Y = 0000000,00 пиксел")) + margins);
    panels_[0]->setGeometry(0, 0, readout, sb2_->height());
    panels_[1]->setGeometry(readout, 0, readout, sb2_->height());
    // The third panel gets what is left in pixels. The layout's statusPanel3Width does not fit
    // here, since the font may have made the pointer panels wider than ReadoutPanelWidth.
    panels_[2]->setGeometry(2 * readout, 0, std::max(0, width() - 2 * readout), sb2_->height());
    ОбновитьЧертеж();
}

// QDialog brings accept, reject and the closing of a visible window through here, so the placement
// is saved and the wheel hook removed whichever way the dialog ends.
void frmView::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmView::Form_Unload()
{
    // Guards against a second run, for example when done follows a Form_Load that has already
    // unloaded the window.
    if (unloaded_)
        return;
    unloaded_ = true;
    frame::SaveFormPlacement(this, QStringLiteral("View"));
    // Copies the arrays as they now stand, restyles included, into viewerBackups, whichever sheet
    // is selected.
    ShowSheet(true);
    if (wheelHooked_) {
        frame::UnhookViewWheel(this);
        wheelHooked_ = false;
    }
}

// Item 0 is the whole drawing and item n is sheet n, so a 2 by 3 grid gives 7 items. ShowSheet
// relies on this order and takes an index below 1 as the whole drawing.
void frmView::FillSheetList()
{
    combo1_->clear();
    combo1_->addItem(QStringLiteral("Весь чертеж"));
    for (int n = 1; n <= SheetColumns * SheetRows; ++n)
        combo1_->addItem(QString::number(n) + QStringLiteral(" лист"));
    combo1_->setCurrentIndex(0);
    ShowSheet(false);
}

// Going from the whole drawing to a sheet saves the arrays, and choosing the whole drawing brings
// them back. Going from one sheet to another does neither, so the backups keep the whole drawing.
// With closing set the arrays are saved in any case and nothing is restored.
void frmView::ShowSheet(bool closing)
{
    const int selected = combo1_->currentIndex();
    ViewerBackups& backups = viewerBackups();
    const document::RasterRecord* r = raster();
    // A registered raster can be deleted from the whole drawing only; deleteRaster applies the
    // same condition.
    if (r && r->Registered)
        key(QStringLiteral("keyClose"))->setEnabled(selected < 1);
    if ((selected > 0 && WholeDrawingShown) || closing) {
        backups.PointArrayBackup = data_.DrawingPointArray;
        backups.LineArrayBackup = data_.DrawingLineArray;
    } else if (selected < 1) {
        data_.DrawingPointArray = backups.PointArrayBackup;
        data_.DrawingLineArray = backups.LineArrayBackup;
    }
    // Updated after the test above, which needs to know what was shown before this choice.
    WholeDrawingShown = selected < 1;
    ОбновитьЧертеж();
}

namespace {

// The first item whose text equals `text`, letter case ignored; -1 for none.
int findUpper(const QComboBox& c, const QString& text)
{
    const QString wanted = text.toUpper();
    for (int i = 0; i < c.count(); ++i)
        if (c.itemText(i).toUpper() == wanted)
            return i;
    return -1;
}

// A width in millimetres: "0" and the text, a comma read as a point, is a number above 0.
bool isLineWidth(const QString& text)
{
    return frame::LeadingNumber(QString(u'0' + text).replace(u',', u'.')) > 0;
}

// A text found in the list selects its item. A number that is not listed appears as typed text on
// the last item, the one that asks for a value. Other text leaves the picker as it was.
void showValue(QComboBox& c, const QString& text, bool isNumber)
{
    const int i = findUpper(c, text);
    if (i >= 0) {
        c.setCurrentIndex(i);
    } else if (isNumber) {
        // The index is set first because selecting an item overwrites the edit text.
        c.setCurrentIndex(c.count() - 1);
        c.setEditText(text);
    }
}

// Starts from the first item, so a colour that is neither listed nor a number does not leave the
// previous element's colour showing.
void showColour(QComboBox& c, const QString& colour)
{
    c.setCurrentIndex(0);
    showValue(c, colour, frame::LeadingNumber(colour) > 0);
}

} // namespace

// The pointer leads into the drawing array and must not be kept across ShowSheet, which may
// replace the array's contents.
drawing::PointRecord* frmView::pickedPoint()
{
    return SelectedPoint >= 0 ? drawing::pointAt(data_.DrawingPointArray, SelectedPoint) : nullptr;
}

frmView::PickedLine frmView::pickedLine()
{
    const int P = int(data_.DrawingPointArray.size()) - 1;
    if (SelectedLine < 0)
        return {};
    if (SelectedLine <= P) {
        drawing::PointRecord& p = data_.DrawingPointArray[size_t(SelectedLine)];
        return {&p.LineStyle, &p.LineColour, &p.Changed, nullptr};
    }
    const size_t j = size_t(SelectedLine - P - 1);
    if (j >= data_.DrawingLineArray.size())
        return {};
    drawing::LineRecord& l = data_.DrawingLineArray[j];
    return {&l.LineStyle, &l.LineColour, &l.Changed, &l};
}

void frmView::ShowSelectionStyle()
{
    // Showing a selection is no restyling: the pickers' own signals stay quiet meanwhile.
    const QSignalBlocker b0(icm1_[0]), b1(icm1_[1]), b2(icm1_[2]);
    const QSignalBlocker e0(icm1_[0]->lineEdit()), e1(icm1_[1]->lineEdit()), e2(icm1_[2]->lineEdit());
    // Beside its picture a narrow picker shows the start of its text.
    struct ShowStarts {
        QComboBox* const* pickers;
        // Being a destructor, it also runs on the early return below. The guard is declared after
        // the signal blockers and so is destroyed before them, while the signals are still
        // blocked.
        ~ShowStarts()
        {
            for (int i = 0; i < 3; ++i)
                pickers[i]->lineEdit()->home(false);
        }
    } starts{icm1_};
    // Everything is switched off first, and the code below enables just what the picked element
    // can use; with nothing picked it all stays off.
    for (QComboBox* c : icm1_)
        c->setEnabled(false);
    for (const char* k : {"keyMetr", "keyItalic", "keyUnder"}) {
        QAction* a = key(QString::fromLatin1(k));
        a->setEnabled(false);
        a->setChecked(false);
    }
    // On a single sheet, or in a section without a drawing of its own, the pickers show the style
    // but do not let it be changed.
    const bool editable = WholeDrawingShown && drawingEditable(data_.ViewerSection);
    if (const PickedLine line = pickedLine(); line.style) {
        if (line.connection) {
            QAction* metr = key(QStringLiteral("keyMetr"));
            metr->setEnabled(WholeDrawingShown);
            metr->setChecked(line.connection->LabelLength);
        }
        showValue(*icm1_[2], *line.style, isLineWidth(*line.style));
        icm1_[2]->setEnabled(editable);
        showColour(*icm1_[1], *line.colour);
        icm1_[1]->setEnabled(editable);
    }
    const drawing::PointRecord* p = pickedPoint();
    if (!p)
        return;
    for (const char* k : {"keyItalic", "keyUnder"})
        key(QString::fromLatin1(k))->setEnabled(WholeDrawingShown);
    key(QStringLiteral("keyUnder"))->setChecked(p->LabelUnderline);
    key(QStringLiteral("keyItalic"))->setChecked(p->LabelItalic);
    // The symbol is looked up by its parsed name. One that is not in the list, such as a circle's
    // radius, is shown in full on the last item.
    const int symbol = findUpper(*icm1_[0], frame::ParsePointSymbol(p->Symbol).name);
    if (symbol >= 0) {
        icm1_[0]->setCurrentIndex(symbol);
    } else {
        icm1_[0]->setCurrentIndex(icm1_[0]->count() - 1);
        icm1_[0]->setEditText(p->Symbol);
    }
    icm1_[0]->setEnabled(editable);
    showColour(*icm1_[1], p->SymbolColour);
    icm1_[1]->setEnabled(editable);
}

// Called after a record has been changed. The flag is set before the title is built, since the
// title reads it to show the asterisk.
void frmView::restyled()
{
    data_.ViewerModified = true;
    ЗаголовокОкна();
    DrawViewerContents();
    pic1_->update();
}

// Applies a chosen item to the picked element: picker 0 sets a point's symbol, 1 the colour of a
// point or a line, 2 a line's style. The last item of each is no value but a request, answered by
// the colour dialog, a radius or a line width.
void frmView::ICm1_Click(int index)
{
    if (!WholeDrawingShown)
        return;
    QComboBox& c = *icm1_[index];
    drawing::PointRecord* point = pickedPoint();
    const PickedLine line = pickedLine();
    // Only the element the picker serves is restyled; with none, nothing is marked.
    if ((index == 0 && !point) || (index == 1 && !point && !line.style) || (index == 2 && !line.style))
        return;
    const bool last = c.currentIndex() == c.count() - 1;
    QString value = c.currentText();
    platform::Prompts& prompts = platform::prompts();
    const QString title = platform::Prompts::applicationTitle();
    if (last && index == 1) {
        const std::optional<QColor> colour = prompts.colour(QColor(), QString());
        if (!colour) {
            // The picker already shows the text of its last item, so a cancelled choice has to
            // bring the element's real style back.
            ShowSelectionStyle();
            return;
        }
        c.setEditText(frame::ColourNumberText(*colour));
        value = c.currentText();
    } else if (last) {
        // A cancelled or empty answer changes nothing: the menu text is no style, and the
        // default width stays for the next prompt.
        QString& defaultWidth = frame::userPaths().sTxtLineW;
        const std::optional<QString> answer =
            index == 0 ? prompts.input(QStringLiteral("Введите радиус окружности в метрах:"), title, QString())
                       : prompts.input(QStringLiteral("Введите толщину линии в миллиметрах:"), title, defaultWidth);
        if (!answer || answer->trimmed().isEmpty()) {
            ShowSelectionStyle();
            return;
        }
        if (index == 2)
            defaultWidth = *answer;
        value = *answer;
        c.setEditText(*answer);
    }
    c.lineEdit()->home(false);
    // The test at the top guarantees a target in each branch: a point for picker 0, a point or a
    // line for 1, a line for 2.
    if (index == 0) {
        point->Symbol = value;
        point->Changed = true;
    } else if (index == 1 && point) {
        point->SymbolColour = value;
        point->Changed = true;
    } else {
        *(index == 1 ? line.colour : line.style) = value;
        *line.changed = true;
    }
    restyled();
}

// Applies typed text at every keystroke, without prompts. A text equal to the stored one does not
// mark the drawing as modified.
void frmView::ICm1_Change(int index)
{
    if (!WholeDrawingShown)
        return;
    const QString value = icm1_[index]->currentText();
    drawing::PointRecord* point = pickedPoint();
    const PickedLine line = pickedLine();
    const auto replace = [&value](QString* field, bool* changed) {
        // The pointers of an empty PickedLine are null, so the field is tested before either is
        // used.
        if (!field || *field == value)
            return false;
        *field = value;
        *changed = true;
        return true;
    };
    // A width is taken over once it reads as a number above 0: typing "0.5" changes nothing at
    // "0". Symbols and colours are stored as they are typed.
    bool replaced = false;
    if (index == 0)
        replaced = point && replace(&point->Symbol, &point->Changed);
    else if (index == 1)
        replaced = point ? replace(&point->SymbolColour, &point->Changed) : replace(line.colour, line.changed);
    else
        replaced = isLineWidth(value) && replace(line.style, line.changed);
    if (replaced)
        restyled();
}

// The common way to redraw after a change of zoom, bars or size. The image is rendered at once,
// while update() merely asks Qt to paint it, so several calls in a row may end in one paint.
void frmView::ОбновитьЧертеж()
{
    if (!ViewerLoaded)
        return;
    if (data_.ViewerRasterMode)
        DrawViewerRaster();
    else
        DrawViewerContents();
    pic1_->update();
}

void frmView::DrawViewerContents()
{
    // The image follows the widget's size and is made anew only when that has changed.
    if (surface_.image().size() != pic1_->size())
        surface_.resize(pic1_->size());
    // Gathers the window's state for one pass. It points to the raster record and to picture_, so
    // it is good for this call only.
    PassInput in;
    in.ViewerLoaded = ViewerLoaded;
    in.WholeDrawingShown = WholeDrawingShown;
    in.labelsShown = key(QStringLiteral("keyABC"))->isChecked();
    in.shortNumbers = shortNumbersTicked();
    in.ZoomFactor = ZoomFactor;
    in.HS1 = stateOf(hs1_);
    in.VS1 = stateOf(vs1_);
    in.SelectedPoint = SelectedPoint;
    in.SelectedLine = SelectedLine;
    in.raster = raster();
    in.picture = &picture_;
    plan_.DrawViewerContents(surface_, data_.DrawingPointArray, data_.DrawingLineArray, in, pass_);
    ExtentMinX = pass_.ExtentMinX;
    ExtentMaxX = pass_.ExtentMaxX;
    ExtentMinY = pass_.ExtentMinY;
    ExtentMaxY = pass_.ExtentMaxY;
    // Kept for the next drag, which PanByDrag measures against the spans of the picture then on
    // screen.
    ScrollSpanWidth = pass_.ScrollSpanWidth;
    ScrollSpanHeight = pass_.ScrollSpanHeight;
    // An empty text means the pass has nothing to say about the selection, and the panel keeps its
    // message.
    if (!pass_.selectionStatus.isEmpty())
        SB2(3)->setText(pass_.selectionStatus);
}

void frmView::DrawViewerRaster()
{
    if (surface_.image().size() != pic1_->size())
        surface_.resize(pic1_->size());
    surface_.clear();
    const double ph = picture_.height() == 0 ? 1 : picture_.height();
    const double pw = picture_.width() == 0 ? 1 : picture_.width();
    const document::RasterFit fit = document::fitRaster(pw, ph, surface_.widthTwips(), surface_.heightTwips());
    const ViewWindow view =
        applyViewRule(fit.centreH, fit.centreV, fit.width, fit.height, ZoomFactor, stateOf(hs1_), stateOf(vs1_));
    // Set here as well as in DrawViewerContents, so dragging works the same way in raster mode.
    ScrollSpanWidth = view.ScrollSpanWidth;
    ScrollSpanHeight = view.ScrollSpanHeight;
    surface_.setScale(view.left, view.top, view.right, view.bottom);
    // The picture's top lies at ph and its bottom at 0, so the reference points clicked on it are
    // counted upwards from the lower edge.
    if (!picture_.isNull())
        surface_.paintPicture(picture_, 0, ph, pw, 0);
    // A red cross 100 twips across at each reference point clicked.
    const double u = std::abs(view.right - view.left) / std::max(1.0, surface_.widthTwips()) * 50;
    const document::RasterRecord* r = raster();
    // The click counter limits the loop, so a point is marked only after registrationClick has
    // stored it; older values in the record stay unmarked.
    for (int i = 0; r && i < RegistrationClicks && i < 2; ++i) {
        const double h = r->RefPictureH[size_t(i)];
        const double v = r->RefPictureV[size_t(i)];
        surface_.line(h - u, v, h + u, v, RegistrationCrossColour);
        surface_.line(h, v - u, h, v + u, RegistrationCrossColour);
    }
    surface_.flush();
}

std::optional<double> frmView::askCoordinate(const QString& prompt)
{
    // An empty or unreadable answer is asked again: it would place the picture at 0.
    for (;;) {
        const std::optional<QString> answer =
            platform::prompts().input(prompt, platform::Prompts::applicationTitle(), QString());
        // Cancelling is the one way out without a number, and the caller then drops the click.
        if (!answer)
            return std::nullopt;
        if (const std::optional<double> x = frame::readDecimalCommaNumber(answer->trimmed()))
            return x;
    }
}

// Takes one reference point in picture pixels, asks for its coordinates and, after the second,
// whether to finish, repeat or give up. Nothing is stored until both coordinates are known, so
// cancelling a prompt leaves the count as it was and the point can be clicked again.
void frmView::registrationClick(double h, double v)
{
    document::RasterRecord* r = raster();
    if (!r)
        return;
    const std::optional<double> x = askCoordinate(QStringLiteral("Введите координату X точки:"));
    if (!x)
        return;
    const std::optional<double> y = askCoordinate(QStringLiteral("Введите координату Y точки:"));
    if (!y)
        return;
    // Is 0 or 1, because Pic1_MouseUp passes clicks on only while fewer than two are stored.
    const size_t k = size_t(RegistrationClicks);
    r->RefPictureH[k] = h;
    r->RefPictureV[k] = v;
    r->RefWorldX[k] = *x;
    r->RefWorldY[k] = *y;
    ++RegistrationClicks;
    // Redrawn before the question below, so the cross of the second point can be seen while the
    // user decides.
    ОбновитьЧертеж();
    if (RegistrationClicks < 2)
        return;
    platform::Prompts& prompts = platform::prompts();
    const platform::Answer a = prompts.question(
        QStringLiteral("Завершить регистрацию растра (\"Да\"), повторить регистрацию растра - ответьте \"Нет\", "
                       "отменить вставку растра - \"Отмена\"?"),
        platform::MessageButtons::YesNoCancel);
    if (a == platform::Answer::Yes) {
        // The pair is checked before anything is computed from it. A refusal shows its reason and
        // then falls through to the reset below, so the user starts over as after No.
        const document::RegistrationRefusal refusal = document::CheckRegistrationPair(*r);
        if (refusal == document::RegistrationRefusal::None) {
            // From here ОбновитьЧертеж draws the plan, and further clicks are no longer taken as
            // reference points.
            data_.ViewerRasterMode = false;
            document::ComputeRasterRegistration(*r);
            markProjectModified();
            key(QStringLiteral("keyABC"))->setEnabled(true);
            key(QStringLiteral("keyClose"))->setEnabled(true);
            SB2(3)->setText(QStringLiteral("Готово."));
            ОбновитьЧертеж();
            return;
        }
        prompts.warning(document::registrationRefusalText(refusal));
    } else if (a != platform::Answer::No) {
        // Cancel closes the viewer without computing a registration and leaves ViewerRasterMode
        // set.
        close();
        return;
    }
    // Resetting the counter is enough to start over: the crosses disappear, and the next two
    // clicks overwrite the stored points.
    RegistrationClicks = 0;
    ОбновитьЧертеж();
}

void frmView::Увеличить()
{
    // Two steps from 1 give 0.667 and 0.444, and the content appears larger as the factor falls.
    ZoomFactor = zoomedIn(ZoomFactor);
    ОбновитьЧертеж();
}

void frmView::Уменьшить()
{
    // At the limit of a float the zoom stays where it is and nothing is redrawn.
    const std::optional<float> z = zoomedOut(ZoomFactor);
    if (!z)
        return;
    ZoomFactor = *z;
    ОбновитьЧертеж();
}

void frmView::PanByDrag(float startH, float startV, float currentH, float currentV, double spanHeight, double spanWidth)
{
    const std::optional<PanValues> v =
        panByDrag(startH, startV, currentH, currentV, spanHeight, spanWidth, stateOf(hs1_), stateOf(vs1_));
    // Without a usable span, or when rounding leaves both bars where they are, a redraw would show
    // the same picture.
    if (!v || (v->horizontal == hs1_->value() && v->vertical == vs1_->value()))
        return;
    // Both bars move before the one redraw.
    {
        // Otherwise each setValue would redraw through valueChanged, the first time with only one
        // bar moved.
        const QSignalBlocker h(hs1_);
        const QSignalBlocker w(vs1_);
        hs1_->setValue(v->horizontal);
        vs1_->setValue(v->vertical);
    }
    ОбновитьЧертеж();
}

void frmView::Toolbar1_ButtonClick(const QString& name)
{
    if (name == QLatin1String("keyLarge"))
        Увеличить();
    else if (name == QLatin1String("keySmall"))
        Уменьшить();
    else if (name == QLatin1String("keyABC"))
        ОбновитьЧертеж();
    else if (name == QLatin1String("keyClose"))
        deleteRaster();
    else if (name == QLatin1String("keyItalic") || name == QLatin1String("keyUnder")
             || name == QLatin1String("keyMetr")) {
        // Label changes apply to the whole drawing; while a single sheet is shown they are
        // ignored.
        if (!WholeDrawingShown)
            return;
        // Qt switches a checkable action before it emits triggered, so this is already the new
        // state.
        const bool pressed = key(name)->isChecked();
        drawing::PointRecord* point = pickedPoint();
        drawing::LineRecord* connection = pickedLine().connection;
        // Without the element the key serves nothing changes and nothing is marked.
        if (name == QLatin1String("keyMetr")) {
            if (!connection)
                return;
            connection->LabelLength = pressed;
            connection->Changed = true;
        } else {
            if (!point)
                return;
            (name == QLatin1String("keyItalic") ? point->LabelItalic : point->LabelUnderline) = pressed;
            point->Changed = true;
        }
        restyled();
    }
}

// Removes a registered raster after confirmation, and only while the whole drawing is shown. The
// other two branches tell the user which condition is not met, a selected sheet being reported
// first.
void frmView::deleteRaster()
{
    platform::Prompts& prompts = platform::prompts();
    const document::RasterRecord* r = raster();
    if (WholeDrawingShown && r && r->Registered) {
        if (prompts.message(QStringLiteral("Удалить растр из данного раздела?"), platform::MessageIcon::Question,
                            platform::MessageButtons::YesNo, platform::Answer::No, {})
            != platform::Answer::Yes)
            return;
        document::ClearRasterRecord(data_.ViewerSection, data_.ViewerCopy);
        // The project changed, not the drawing: ViewerModified stays as it was.
        markProjectModified();
        ОбновитьЧертеж();
    } else if (!WholeDrawingShown) {
        prompts.warning(QStringLiteral("Выделен лист чертежа, поэтому функция удаления растра не выполнима. "
                                       "Выберите в поле со списком \"Весь чертеж\"."));
    } else {
        prompts.warning(QStringLiteral("В этот раздел растр не был вставлен, поэтому функция удаления растра не "
                                       "выполнима."));
    }
}

// Maps a pixel linearly onto the surface's current scale. With a scale from 100 to 300 across 400
// pixels, pixel 100 lies at 100 + 100 / 400 * 200 = 150. The vertical scale falls from top to
// bottom, so the result grows upwards.
QPointF frmView::pointerPosition(const QPointF& pixels) const
{
    const QImage& img = surface_.image();
    // At least 1, so that an empty image does not lead to a division by 0.
    const double w = std::max(1, img.width());
    const double h = std::max(1, img.height());
    return {surface_.scaleLeft() + pixels.x() / w * (surface_.scaleRight() - surface_.scaleLeft()),
            surface_.scaleTop() + pixels.y() / h * (surface_.scaleBottom() - surface_.scaleTop())};
}

void frmView::Pic1_MouseDown(int, double h, double v)
{
    DragMoved = false;
    DragPending = true;
    // The start stays fixed for the whole drag. After each pan the content point under the pointer
    // is the start point again, apart from rounding and the ends of the bars, so the next
    // difference holds just the movement since then.
    DragStartX = float(h);
    DragStartY = float(v);
    // In raster mode a press selects nothing; the click counts when the button is released.
    if (data_.ViewerRasterMode || pic1_->width() <= 0)
        return;
    SB2(3)->setText(QStringLiteral("Готово."));
    const QScreen* screen = pic1_->screen() ? pic1_->screen() : QGuiApplication::primaryScreen();
    // The screen's width and the surface's width are both in pixels here, as PickTolerance needs
    // them in the same unit.
    const double screenWidth = screen ? screen->geometry().width() : pic1_->width();
    const double t = PickTolerance(surface_.scaleRight() - surface_.scaleLeft(), pic1_->width(), screenWidth);
    const Selection s = PickElement(data_.DrawingPointArray, data_.DrawingLineArray, h, v, t);
    // A press on empty ground returns -1 for both, which clears the selection.
    SelectedPoint = s.SelectedPoint;
    SelectedLine = s.SelectedLine;
    DrawViewerContents();
    pic1_->update();
    ShowSelectionStyle();
}

void frmView::Pic1_MouseMove(int button, double h, double v)
{
    // X runs north and Y east, so the vertical coordinate is shown as X and the horizontal one as
    // Y.
    SB2(1)->setText(PointerReadout(QStringLiteral("X"), v, data_.ViewerRasterMode));
    SB2(2)->setText(PointerReadout(QStringLiteral("Y"), h, data_.ViewerRasterMode));
    // A held button without a press received here first does not pan, since the drag would have no
    // start of its own.
    if (button != 0 && DragPending) {
        DragMoved = true;
        PanByDrag(DragStartX, DragStartY, float(h), float(v), ScrollSpanHeight, ScrollSpanWidth);
    }
}

void frmView::Pic1_MouseUp(int, double h, double v)
{
    DragPending = false;
    // Only a press and release without movement between them is a registration click, so the
    // picture can be dragged between the two reference points.
    if (DragMoved) {
        // The release may lie beyond the last reported move, so the pan is finished at its
        // position.
        PanByDrag(DragStartX, DragStartY, float(h), float(v), ScrollSpanHeight, ScrollSpanWidth);
        DragMoved = false;
    } else if (data_.ViewerRasterMode && RegistrationClicks < 2) {
        registrationClick(h, v);
    }
}

void frmView::SB2_PanelClick(int panel)
{
    // Only the third panel steps the selection, and an empty drawing has nothing to step to.
    if (panel != 3 || (data_.DrawingPointArray.empty() && data_.DrawingLineArray.empty()))
        return;
    const Selection s = StepSelection(data_.DrawingPointArray, data_.DrawingLineArray, {SelectedPoint, SelectedLine});
    SelectedPoint = s.SelectedPoint;
    SelectedLine = s.SelectedLine;
    ОбновитьЧертеж();
}

bool frmView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < 3; ++i)
            if (watched == panels_[i])
                SB2_PanelClick(i + 1);
    // The press is passed on, so the panel still receives it as usual.
    return QDialog::eventFilter(watched, event);
}

void frmView::keyPressEvent(QKeyEvent* event)
{
    // The key code is tried first and the typed text only if that did not match. Keys neither
    // method knows go to QDialog.
    if (Form_KeyDown(event->key()) || Form_KeyPress(event->text())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmView::Form_KeyDown(int k)
{
    // A bar already at its end emits no valueChanged, so the redraw is asked for directly. From
    // 950 a step right is cut off at 1000, and the next one finds the value unchanged.
    const auto step = [this](QScrollBar* bar, int direction) {
        const int value = arrowStepped(stateOf(bar), direction);
        if (value == bar->value())
            ОбновитьЧертеж();
        else
            bar->setValue(value); // which redraws
    };
    switch (k) {
    // Closing leads through done, so the window is unloaded in the usual way.
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_Right: step(hs1_, 1); return true;
    case Qt::Key_Left: step(hs1_, -1); return true;
    case Qt::Key_Down: step(vs1_, 1); return true;
    case Qt::Key_Up: step(vs1_, -1); return true;
    default: return false;
    }
}

// Compares the typed character, so the main keys and the keypad work alike. "=" and "_" are
// accepted too, as they share their keys with "+" and "-" on common layouts and Shift then makes
// no difference.
bool frmView::Form_KeyPress(const QString& text)
{
    if (text == QLatin1String("=") || text == QLatin1String("+")) {
        Увеличить();
        return true;
    }
    if (text == QLatin1String("-") || text == QLatin1String("_")) {
        Уменьшить();
        return true;
    }
    return false;
}

} // namespace kvx::viewer
