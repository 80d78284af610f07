/*
 * Shows a classifier as a searchable, sortable tree in a modal dialog and returns the text of the
 * node the user picks. runClassifierPicker fills one shared request, the dialog copies its rows
 * from it on construction, and choose or cancel writes the answer back there. Searches and sort
 * buttons end in buildTree, which links tree items kept per row of working_; items_, itemKeys_ and
 * index_ hold for one order of those rows, so a reorder has to go through dropItems first. Sizes
 * are worked out in twips by resizeClassifierPicker and set in pixels by layoutChildren.
 */
#include "settings/classifier_picker.h"

#include "definitions/definition_store.h"
#include "frame/file_paths.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"
#include "frame/widgets/window_placement.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "settings/lists/list_files.h"
#include "settings/lists/user_lists.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace kvx::settings {
namespace {

// The wait after the last change of the search text, so that a quickly typed word costs one
// search.
constexpr int SearchDelayMs = 500;
constexpr int KeyRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;

const QString SettingsSection = QStringLiteral("Settings");

// Twips across (X) and down (Y), and back to pixels.
int twX(int pixels)
{
    // Twips per pixel depend on the screen: at 15 across, 200 pixels give 3000 twips.
    return int(std::lround(pixels * frame::twipsPerPixelX()));
}
int twY(int pixels)
{
    return int(std::lround(pixels * frame::twipsPerPixelY()));
}
int pxX(int twips)
{
    return frame::twipsToPixelsX(twips);
}
int pxY(int twips)
{
    return frame::twipsToPixelsY(twips);
}

QString setting(const QString& key)
{
    return platform::SettingsStore::get(frame::ApplicationTitle, SettingsSection, key);
}

void saveSetting(const QString& key, const QString& value)
{
    platform::SettingsStore::save(frame::ApplicationTitle, SettingsSection, key, value);
}

// The window's image list; made once, since a tree takes one icon per node.
const QIcon& imageIcon(int image)
{
    // The icons come from the application's style, so they are made at the first call, when a
    // QApplication exists, and not at program start.
    static const QIcon leaf = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    static const QIcon expanded = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    static const QIcon collapsed = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    switch (image) {
    case ExpandedImage: return expanded;
    case CollapsedImage: return collapsed;
    default: return leaf;
    }
}

void setImage(QTreeWidgetItem* item, int image)
{
    // The number is stored beside the icon because imageOf cannot read it back from the icon.
    item->setData(0, ImageRole, image);
    item->setIcon(0, imageIcon(image));
}

QByteArray historyBytes()
{
    // A history file that cannot be read counts as an empty history.
    return frame::SharedFileSystem().readBytes(searchHistoryFilePath()).value_or(QByteArray());
}

void ensureSearchHistory()
{
    const QString path = searchHistoryFilePath();
    if (!frame::SharedFileSystem().fileExists(path))
        replaceFile(path, QByteArray());
}

} // namespace

NestedClassifierSource::~NestedClassifierSource() = default;

ClassifierPickerRequest& classifierPickerRequest()
{
    // One request serves the whole program, so two pickers must not be open at once.
    static ClassifierPickerRequest request;
    return request;
}

QStringList readSearchHistory()
{
    return searchHistoryOf(historyBytes());
}

void rememberSearchText(const QString& text)
{
    // No addition means there is nothing to write. An existing file is extended at its end; a
    // missing one is created with this entry.
    const std::optional<QByteArray> add = searchHistoryAddition(historyBytes(), text);
    if (!add)
        return;
    platform::Files& fs = frame::SharedFileSystem();
    const QString path = searchHistoryFilePath();
    if (fs.fileExists(path))
        fs.appendBytes(path, *add);
    else
        replaceFile(path, *add);
}

// Works on a copy of the sizes. With windowWidth 6000, frame1Width becomes 5650 and cmFindWidth
// 5300; with innerHeight 6000, frame1Height 840 and bPrintHeight 375, frame2Height becomes 4205
// and a built tree 3905 high.
ClassifierPickerSizes resizeClassifierPicker(ClassifierPickerSizes s, bool treeBuilt)
{
    auto apply = [](int& target, int value) {
        // A negative result leaves the former size: at windowWidth 600 frame1Width becomes 250,
        // and cmFindWidth, which would be -100, is kept. The order of the calls matters, as inner
        // sizes are taken from the frames just updated.
        if (value >= 0)
            target = value;
    };
    apply(s.frame1Width, s.windowWidth - 350);
    apply(s.cmFindWidth, s.frame1Width - 350);
    apply(s.frame2Width, s.windowWidth - 350);
    apply(s.frame2Height, s.innerHeight - s.frame1Height - s.bPrintHeight - 580);
    if (treeBuilt) {
        apply(s.treeWidth, s.frame2Width - 250);
        apply(s.treeHeight, s.frame2Height - 300);
    }
    s.bPrintTop = s.frame2Top + s.frame2Height + 60;
    return s;
}

frmClsf::frmClsf(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmClsf"));
    setWindowTitle(QStringLiteral("Найти:"));
    setModal(true);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    keySortA = Toolbar1->addAction(QStringLiteral("А-Я"));
    keySortA->setObjectName(QStringLiteral("keySortA"));
    keySortA->setToolTip(QStringLiteral("Сортировать по алфавиту"));
    keySortA->setCheckable(true);
    keySortKod = Toolbar1->addAction(QStringLiteral("0-9"));
    keySortKod->setObjectName(QStringLiteral("keySortKod"));
    keySortKod->setToolTip(QStringLiteral("Сортировать по кодам"));
    keySortKod->setCheckable(true);
    Toolbar1->addSeparator();
    keyMinim = Toolbar1->addAction(QStringLiteral("−"));
    keyMinim->setObjectName(QStringLiteral("keyMinim"));
    keyMinim->setToolTip(QStringLiteral("Свернуть всё"));
    keyExpand = Toolbar1->addAction(QStringLiteral("+"));
    keyExpand->setObjectName(QStringLiteral("keyExpand"));
    keyExpand->setToolTip(QStringLiteral("Развернуть всё"));

    Frame1 = new QGroupBox(QStringLiteral("Введите символы для поиска (буквы, цифры):"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    cmFind = new QComboBox(Frame1);
    cmFind->setObjectName(QStringLiteral("cmFind"));
    cmFind->setEditable(true);
    cmFind->setInsertPolicy(QComboBox::NoInsert);
    Frame2 = new QGroupBox(QStringLiteral("Выберите найденную строку:"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    trV = new QTreeWidget(Frame2);
    trV->setObjectName(QStringLiteral("trV"));
    trV->setHeaderHidden(true);
    trV->setColumnCount(1);
    trV->setUniformRowHeights(true);
    bPrint = new QPushButton(QStringLiteral("Выбрать"), this);
    bPrint->setObjectName(QStringLiteral("bPrint"));
    bCancel = new QPushButton(QStringLiteral("Отмена"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    // Enter searches in the search box and chooses in the tree, so no button takes it.
    bPrint->setAutoDefault(false);
    bCancel->setAutoDefault(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);

    connect(keySortA, &QAction::triggered, this, [this] { applySortState(false); });
    connect(keySortKod, &QAction::triggered, this, [this] { applySortState(true); });
    connect(keyMinim, &QAction::triggered, this, [this] { setAllExpanded(false); });
    connect(keyExpand, &QAction::triggered, this, [this] { setAllExpanded(true); });
    // Starting a running timer begins the delay anew, so typing and a pick from the history within
    // 500 ms lead to one search.
    auto restartTimer = [this] { Timer1->start(SearchDelayMs); };
    connect(cmFind, &QComboBox::editTextChanged, this, restartTimer);
    connect(cmFind, &QComboBox::activated, this, restartTimer);
    connect(Timer1, &QTimer::timeout, this, &frmClsf::searchNow);
    connect(trV, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* item) {
        if (item->childCount() > 0)
            setImage(item, ExpandedImage);
    });
    connect(trV, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) {
        if (item->childCount() > 0)
            setImage(item, CollapsedImage);
    });
    connect(trV, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // A node with children only opens or closes, as the tree does by itself.
        if (item->childCount() == 0)
            choose();
    });
    connect(bPrint, &QPushButton::clicked, this, &frmClsf::choose);
    connect(bCancel, &QPushButton::clicked, this, &frmClsf::cancel);
    // Keys typed in an editable combo reach its line edit, so both are watched for Enter.
    cmFind->installEventFilter(this);
    if (cmFind->lineEdit())
        cmFind->lineEdit()->installEventFilter(this);
    trV->installEventFilter(this);

    // Loading, from the request as it stands now.
    frame::RestoreFormPlacement(this, QStringLiteral("frmClsf"));
    ensureSearchHistory();
    const ClassifierPickerRequest& request = classifierPickerRequest();
    // Copied, because choose clears the request's classifier and puts the chosen text in its
    // place, while buildTree still needs the name.
    classifier_ = request.classifier;
    if (const NestedClassifierSource* source = request.sourceEditor) {
        working_ = takeClassifierRows(source->sIdSprM(), source->sKodXMLM(), source->sTSprM(), classifier_,
                                      request.codePrefix);
    } else {
        const definitions::DefinitionStore& d = definitions::definitions();
        working_ =
            takeClassifierRows(d.ClassifierName, d.ClassifierCode, d.ClassifierText, classifier_, request.codePrefix);
    }
    // The rows as delivered; applySortState starts from them, which is how releasing a sort button
    // brings back the first order.
    unsorted_ = working_;

    {
        // Without the blocker, filling the history would start the search timer.
        const QSignalBlocker quiet(cmFind);
        cmFind->addItems(readSearchHistory());
        cmFind->setCurrentIndex(-1);
        cmFind->clearEditText();
    }

    // setChecked does not raise triggered, so the sort is applied by hand. If both settings hold
    // 1, the sort by text wins.
    if (frame::LeadingNumber(setting(QStringLiteral("keySortA"))) == 1) {
        keySortA->setChecked(true);
        applySortState(true);
    } else if (frame::LeadingNumber(setting(QStringLiteral("keySortKod"))) == 1) {
        keySortKod->setChecked(true);
        applySortState(false);
    } else {
        buildTree(QString());
    }
    if (trV->topLevelItemCount() > 0)
        trV->setCurrentItem(trV->topLevelItem(0));
    layoutChildren();
}

int frmClsf::imageOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, ImageRole).toInt() : 0;
}

void frmClsf::searchNow()
{
    // Enter gets here before the timer runs out; stopping it spares a second pass.
    Timer1->stop();
    const QString t = frame::trimSpaces(cmFind->currentText());
    if (t == lastSearch_)
        return;
    // The selected text is looked up again in the new tree; if the search hid it, the first node
    // set below stays current.
    const QString remembered = trV->currentItem() ? trV->currentItem()->text(0) : QString();
    buildTree(t);
    if (trV->topLevelItemCount() > 0)
        trV->setCurrentItem(trV->topLevelItem(0));
    selectFirstWithText(remembered);
    lastSearch_ = t;
}

// codeSortChanged tells which button was clicked: with А-Я down, a click on 0-9 passes true,
// releases А-Я and sorts by code. A second click on a pressed button leaves both up and the rows
// unsorted.
void frmClsf::applySortState(bool codeSortChanged)
{
    // Taken before dropItems, which deletes the item that holds the text.
    const QString remembered = treeBuilt_ && trV->currentItem() ? trV->currentItem()->text(0) : QString();
    working_ = unsorted_;
    dropItems(); // the items stand for rows in their former order
    if (keySortKod->isChecked() && codeSortChanged)
        keySortA->setChecked(false);
    else if (keySortA->isChecked() && !codeSortChanged)
        keySortKod->setChecked(false);
    if (keySortKod->isChecked())
        sortRowsByCode(working_);
    if (keySortA->isChecked())
        sortRowsByText(working_);
    buildTree(frame::trimSpaces(cmFind->currentText()));
    if (trV->topLevelItemCount() > 0)
        trV->setCurrentItem(trV->topLevelItem(0));
    selectFirstWithText(remembered);
    trV->setFocus();
}

frmClsf::~frmClsf()
{
    // Items of rows hidden by the search are in no tree, so the tree widget would not delete them;
    // the dialog owns the items and frees them while trV is still alive.
    dropItems();
}

void frmClsf::dropItems()
{
    // An item deletes its children with it: every link is cut first.
    trV->invisibleRootItem()->takeChildren();
    for (QTreeWidgetItem* item : linked_)
        item->takeChildren();
    // Rows that were not shown yet have a null entry, which deletes nothing.
    qDeleteAll(items_);
    items_.clear();
    itemKeys_.clear();
    linked_.clear();
    index_.reset();
}

void frmClsf::buildTree(const QString& search)
{
    // The size test does not notice a new order of the same rows, which is why applySortState
    // drops the items itself.
    if (!index_ || items_.size() != size_t(working_.size())) {
        dropItems();
        items_.assign(size_t(working_.size()), nullptr);
        itemKeys_.assign(size_t(working_.size()), -1);
        index_.emplace(working_);
    }
    // An item keeps its text from the search that made it: the nodes need none.
    const bool flat = isFlatClassifier(classifier_);
    const ClassifierTree tree = buildClassifierTree(working_, search, flat, &*index_, false);
    trV->setUpdatesEnabled(false);
    // The shown items are unlinked and the new tree linked from the items of its rows, which
    // keep their texts and icons between searches. The view is reset as before (nothing is
    // left in it to delete): a search is one reset to whoever watches the model.
    trV->invisibleRootItem()->takeChildren();
    trV->clear();
    // Deepest first: an item is cut from its parent with nothing left under it to walk.
    for (auto it = linked_.rbegin(); it != linked_.rend(); ++it)
        (*it)->takeChildren();
    linked_.clear();
    linked_.reserve(size_t(tree.nodes.size()));
    QList<QTreeWidgetItem*> top;
    for (const ClassifierTreeNode& node : tree.nodes) {
        // node.row counts shown rows, and shownFrom leads back to working_: if a search shows rows
        // 4 and 9, the node of row 1 takes the item of row 9.
        const size_t row = size_t(tree.shownFrom[node.row]);
        QTreeWidgetItem*& item = items_[row];
        if (!item)
            item = new QTreeWidgetItem(QStringList{classifierNodeText(working_[qsizetype(row)], flat)});
        // The key is the row's place among the shown rows, so it changes with the search.
        if (itemKeys_[row] != node.row) {
            // keys_ holds ready keys by number and outlives searches; it grows up to the number
            // needed, its size being the next one.
            while (keys_.size() <= size_t(node.row))
                keys_.emplace_back(ClassifierTree::key(int(keys_.size())));
            item->setData(0, KeyRole, keys_[size_t(node.row)]);
            itemKeys_[row] = node.row;
        }
        const int image = node.hasChildren() ? ExpandedImage : LeafImage;
        // A fresh item has no image number, and imageOf reads that as 0; the null test makes sure
        // it still gets its icon.
        if (item->data(0, ImageRole).isNull() || imageOf(item) != image)
            setImage(item, image);
        // A leaf says so, so that opening every item does not keep it as opened.
        if (const Qt::ItemFlags flags = item->flags().setFlag(Qt::ItemNeverHasChildren, !node.hasChildren());
            flags != item->flags())
            item->setFlags(flags);
        // linked_ follows the order of tree.nodes, so node.parent is an index into it, and a
        // parent must come before its children.
        if (node.parent >= 0)
            linked_[size_t(node.parent)]->addChild(item);
        else
            top.append(item);
        linked_.push_back(item);
    }
    trV->addTopLevelItems(top);
    {
        // Every item with children already shows the opened image.
        const QSignalBlocker quiet(trV);
        trV->expandAll();
    }
    trV->setUpdatesEnabled(true);
    // Set before the layout, which sizes the tree once this is true.
    treeBuilt_ = true;
    layoutChildren();
}

void frmClsf::setAllExpanded(bool expanded)
{
    trV->setUpdatesEnabled(false);
    if (expanded)
        trV->expandAll();
    else
        trV->collapseAll();
    // The view opens and closes its items without telling them one by one.
    for (QTreeWidgetItemIterator it(trV); *it; ++it)
        if ((*it)->childCount() > 0)
            setImage(*it, expanded ? ExpandedImage : CollapsedImage);
    trV->setUpdatesEnabled(true);
}

// Of several nodes with the same text the first is taken; without a match the current item stays.
void frmClsf::selectFirstWithText(const QString& text)
{
    if (text.isEmpty())
        return;
    // The linked items are in the order the tree shows them.
    for (QTreeWidgetItem* item : linked_) {
        if (item->text(0) == text) {
            trV->setCurrentItem(item);
            trV->scrollToItem(item);
            return;
        }
    }
}

void frmClsf::choose()
{
    ClassifierPickerRequest& request = classifierPickerRequest();
    request.classifier.clear();
    // An item can be current without being selected, so both are asked. Without a selection the
    // warning is shown and the dialog stays open.
    if (trV->topLevelItemCount() > 0 && trV->currentItem() && trV->currentItem()->isSelected())
        request.accepted = true;
    if (!request.accepted) {
        platform::prompts().warning(QStringLiteral("Сначала выберите строку!"));
        return;
    }
    request.classifier = trV->currentItem()->text(0);
    // The search text enters the history when a row is chosen, not at a search or a cancel.
    const QString t = frame::CleanCellText(cmFind->currentText(), false);
    if (!t.isEmpty())
        rememberSearchText(t);
    accept();
}

void frmClsf::cancel()
{
    classifierPickerRequest().accepted = false;
    reject();
}

void frmClsf::done(int result)
{
    // accept and reject both pass through here, so the settings are saved either way, and a
    // waiting search cannot fire after closing.
    Timer1->stop();
    saveSettings();
    QDialog::done(result);
}

void frmClsf::saveSettings()
{
    frame::SaveFormPlacement(this, QStringLiteral("frmClsf"));
    // The picker always reopens in the normal state.
    saveSetting(QStringLiteral("frmClsfState"), QStringLiteral("0"));
    saveSetting(QStringLiteral("keySortA"), keySortA->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    saveSetting(QStringLiteral("keySortKod"), keySortKod->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmClsf::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    layoutChildren();
}

bool frmClsf::eventFilter(QObject* watched, QEvent* e)
{
    // Enter is consumed: in the tree it chooses, in the search box it searches without the delay.
    // Other keys go on to their widget.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == trV) {
                choose();
                return true;
            }
            if (watched == cmFind || watched == cmFind->lineEdit()) {
                searchNow();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmClsf::layoutChildren()
{
    // Positions are ours; the widths and heights follow the resize rule.
    const int margin = 120;
    const int toolbarHeight = twY(Toolbar1->sizeHint().height());
    Toolbar1->setGeometry(0, 0, width(), pxY(toolbarHeight));
    const int comboHeight = twY(cmFind->sizeHint().height());
    const int frame1Top = toolbarHeight + 60;
    const int frame1Height = comboHeight + 540;
    const int frame2Top = frame1Top + frame1Height + 60;
    const int buttonHeight = twY(bPrint->sizeHint().height());

    // The present sizes go in as well, because a size whose rule gives a negative result is handed
    // back unchanged.
    ClassifierPickerSizes s;
    s.windowWidth = twX(width());
    s.innerHeight = twY(height());
    s.frame1Width = twX(Frame1->width());
    s.frame1Height = frame1Height;
    s.cmFindWidth = twX(cmFind->width());
    s.frame2Top = frame2Top;
    s.frame2Width = twX(Frame2->width());
    s.frame2Height = twY(Frame2->height());
    s.treeWidth = twX(trV->width());
    s.treeHeight = twY(trV->height());
    s.bPrintHeight = buttonHeight;
    s = resizeClassifierPicker(s, treeBuilt_);

    Frame1->setGeometry(pxX(margin), pxY(frame1Top), pxX(s.frame1Width), pxY(frame1Height));
    cmFind->setGeometry(pxX(margin), pxY(360), pxX(s.cmFindWidth), pxY(comboHeight));
    Frame2->setGeometry(pxX(margin), pxY(frame2Top), pxX(s.frame2Width), pxY(s.frame2Height));
    trV->setGeometry(pxX(margin), pxY(240), pxX(s.treeWidth), pxY(s.treeHeight));
    // Both buttons take the wider width; at 1200 twips, bCancel starts at 120 + 1200 + 120 = 1440.
    const int buttonWidth = twX(std::max(bPrint->sizeHint().width(), bCancel->sizeHint().width()));
    bPrint->setGeometry(pxX(margin), pxY(s.bPrintTop), pxX(buttonWidth), pxY(buttonHeight));
    bCancel->setGeometry(pxX(margin + buttonWidth + margin), pxY(s.bPrintTop), pxX(buttonWidth), pxY(buttonHeight));
}

std::optional<QString> runClassifierPicker(const QString& title, const QString& classifier, const QString& codePrefix,
                                           const NestedClassifierSource* sourceEditor)
{
    ClassifierPickerRequest& request = classifierPickerRequest();
    // The constructor reads the request, so it is filled before the dialog is made; accepted
    // starts false, so closing the window counts as a cancel.
    request.classifier = classifier;
    request.codePrefix = codePrefix;
    request.sourceEditor = sourceEditor;
    request.accepted = false;
    {
        frmClsf picker(QApplication::activeWindow());
        picker.setWindowTitle(QStringLiteral("Найти: ") + title);
        picker.exec();
    }
    // The dialog is gone by now; the pointer to the caller's source is not left in the shared
    // request.
    request.sourceEditor = nullptr;
    if (!request.accepted)
        return std::nullopt;
    // classifier now holds the text of the chosen node, not the classifier's name.
    return request.classifier;
}

} // namespace kvx::settings
