/*
 * Puts up the modal address dialog and turns what the user enters into an address text and an XML
 * or field-list string. The constructor creates the controls, connects them, then loads the
 * request; that order matters, because the loading writes to controls whose handlers must already
 * exist. boxes_ is the shared state: handlers copy control texts into it, and code that computes
 * values changes boxes_ first and then calls showBoxes(). Entering a level combo may load its
 * list, and leaving it turns the chosen row into a code part in parts_ and starts the house
 * look-up. Layout changes take the same route through layout_ and applyLayout(). OK composes the
 * result from boxes_, and ShowAddressDialog() hands it to the caller.
 */
#include "address/widgets/frm_adres.h"

#include "address/address_fragment.h"
#include "address/address_text.h"
#include "address/classifier_location.h"
#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/widgets/style_combos.h"
#include "frame/widgets/window_placement.h"
#include "platform/prompts.h"
#include "project/address_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCursor>

#include <cmath>

namespace kvx::address {

using platform::AddressDatabase;
using platform::AddressRow;

namespace {

// Shown as the window title when the classifier is missing, in use or left unprepared; no message
// box reports the missing or busy store itself.
const QString NotFoundCaption = QStringLiteral("Адрес (классификатор не найден)");

// Rounds the edges, not the sizes, so controls that share an edge in twips share it in pixels. At
// 15 twips per pixel, left 100 and width 100 give edges 6.67 and 13.33, so 7 and 13 and a width of
// 6; rounding the width by itself would give 7.
QRect toPixels(const QRect& twips)
{
    const double x = frame::twipsPerPixelX();
    const double y = frame::twipsPerPixelY();
    const int left = int(std::lround(twips.left() / x));
    const int top = int(std::lround(twips.top() / y));
    return QRect(left, top, int(std::lround((twips.left() + twips.width()) / x)) - left,
                 int(std::lround((twips.top() + twips.height()) / y)) - top);
}

// The multi-line boxes keep their line breaks as CR LF, as the stored texts have them.
QString plainText(const QPlainTextEdit* box)
{
    return box->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

// Line breaks are folded to LF before the comparison, otherwise a text with CR LF would always
// differ from the box. An equal text is not set again, since that would move the cursor and raise
// textChanged for nothing.
void setPlainText(QPlainTextEdit* box, const QString& text)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (box->toPlainText() != shown)
        box->setPlainText(shown);
}

// A multi-line box holds at most `limit` characters: what is typed or pasted beyond is cut.
void limitLength(QPlainTextEdit* box, int limit)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, limit] {
        // characterCount() includes the document's closing paragraph mark, hence the minus one.
        // With a limit of 2500, a 2501st character makes the count 2502, and 2501 is over the
        // limit.
        if (box->document()->characterCount() - 1 <= limit)
            return;
        QTextCursor c(box->document());
        c.setPosition(limit);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        // Removing the tail raises textChanged again; the nested call finds the length at the
        // limit and returns. The end of the text is cut, even when the new characters were typed
        // in the middle.
        c.removeSelectedText();
    });
}

// Waiting for the classifier's conversion.
struct BusyCursor {
    // Override cursors form a stack, so each one set must be restored; the destructor does this on
    // any way out of the scope.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

bool isEnter(const QKeyEvent* e)
{
    // Key_Return is the main Enter key, Key_Enter the one on the keypad.
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

frmAdres::frmAdres(document::Document& doc, AddressDialogRequest request, QWidget* parent)
    : QDialog(parent), doc_(doc), request_(std::move(request)), db_(std::make_unique<AddressDatabase>())
{
    // A mode outside 1 to 6 becomes 0, for example 7. Mode 0 works with a field list, the others
    // with an address XML fragment.
    mode_ = request_.mode >= 1 && request_.mode <= 6 ? request_.mode : 0;
    boxes_.mode = mode_;
    setModal(true);
    setWindowTitle(QStringLiteral("Адрес"));
    // The layout in twips was drawn for a dialog font of 8 points.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    // The items put into the combos here raise no handler of the dialog, because bind() comes
    // after; Form_Load() needs both done.
    build();
    bind();
    Form_Load();
}

frmAdres::~frmAdres()
{
    // Closing the window moves the focus: nothing of that may reach the dialog's handlers.
    for (QObject* child : findChildren<QObject*>()) {
        // The children are deleted by the base class, after the members of this class are gone, so
        // a late focus or text event would reach destroyed state. The search is recursive and so
        // includes the combos' line edits.
        child->removeEventFilter(this);
        disconnect(child, nullptr, this, nullptr);
    }
}

// Only creates the controls and sets their fixed traits. Places, visibility and captions come
// later from applyLayout(), and the handlers from bind().
void frmAdres::build()
{
    Frame1 = new QGroupBox(this);
    const auto line = [this](int limit) {
        auto* e = new QLineEdit(Frame1);
        e->setMaxLength(limit);
        return e;
    };
    const auto multiLine = [this](int limit) {
        auto* e = new QPlainTextEdit(Frame1);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        e->setTabChangesFocus(true);
        // Connected before the handler of bind(), so the text that reaches boxes_ is already cut
        // to the limit.
        limitLength(e, limit);
        return e;
    };
    Index1 = line(6);
    for (size_t k = 0; k < Com.size(); ++k) {
        auto* c = new QComboBox(Frame1);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr); // the dialog completes by itself
        // A typed text that names an item is no choice of it: only the list chooses.
        disconnect(c->lineEdit(), &QLineEdit::editingFinished, c, nullptr);
        c->setObjectName(QStringLiteral("Com"));
        // All level combos share one object name; this property tells them apart.
        c->setProperty("Index", int(k));
        // The starting items are the type templates of the level; ZapCombo() replaces them when
        // rows from the classifier arrive.
        c->addItems(TypeTemplates(int(k), mode_));
        // Adding items to an empty combo selects the first one, which would then stand in the box
        // as if entered.
        c->setCurrentIndex(-1);
        frame::FitListToItems(*c);
        Com[k] = c;
    }
    Other = multiLine(2500);
    Note = multiLine(4000);
    Txt1 = line(11);
    Txt2 = line(20);
    txt3 = line(11);
    Name_Cons = multiLine(4000);
    txtNumberRoom = line(255);
    for (QLabel*& l : Label1)
        l = new QLabel(Frame1);
    lblNumberRoom = new QLabel(Frame1);
    chkRF = new QCheckBox(Frame1);
    chkRF->setChecked(true);
    Label2 = new QLabel(Frame1);

    // The buttons are children of the dialog, not of Frame1, so their places in the layout count
    // from the window's corner.
    clear = new QPushButton(this);
    Command1 = new QPushButton(this);
    Command2 = new QPushButton(this);
    PasteOther = new QPushButton(this);
    for (QPushButton* b : {clear, Command1, Command2, PasteOther}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would click
        // one of them.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // setTabOrder() links two widgets at a time, so the 22 widgets of this chain take 21 calls.
    QList<QWidget*> order{Index1};
    for (QComboBox* c : Com)
        order << c;
    order << Other << Note << Txt1 << Txt2 << txt3 << Name_Cons << Command1 << Command2 << clear << PasteOther;
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

// One table drives binding, placing and showing, so a new text box needs its row here and nowhere
// else for these three. The pointers are copied, so call it only after build().
std::vector<frmAdres::TextBox> frmAdres::textBoxes() const
{
    using L = AddressDialogLayout;
    using B = AddressBoxes;
    return {{Index1, &L::Index1, &B::Index1},
            {Txt1, &L::Txt1, &B::Txt1},
            {Txt2, &L::Txt2, &B::Txt2},
            {txt3, &L::txt3, &B::txt3},
            {txtNumberRoom, &L::txtNumberRoom, &B::txtNumberRoom},
            {Other, &L::Other, &B::Other},
            {Note, &L::Note, &B::Note},
            {Name_Cons, &L::Name_Cons, &B::Name_Cons}};
}

void frmAdres::bind()
{
    for (const TextBox& t : textBoxes()) {
        // The handlers take a copy of the member pointer, since the table row is gone when they
        // run.
        QString AddressBoxes::*member = t.value;
        if (auto* line = qobject_cast<QLineEdit*>(t.widget))
            connect(line, &QLineEdit::textChanged, this,
                    [this, member](const QString& text) { boxes_.*member = text; });
        else if (auto* text = qobject_cast<QPlainTextEdit*>(t.widget))
            connect(text, &QPlainTextEdit::textChanged, this,
                    [this, text, member] { boxes_.*member = plainText(text); });
    }
    connect(chkRF, &QCheckBox::toggled, this, [this](bool on) { boxes_.chkRF = on; });
    for (size_t k = 0; k < Com.size(); ++k) {
        QComboBox* c = Com[k];
        connect(c, &QComboBox::editTextChanged, this, [this, k] { comTextChanged(int(k)); });
        // activated comes only from a choice by the user, while editTextChanged also follows
        // changes made by the program; that is why the codes are taken over here.
        connect(c, &QComboBox::activated, this, [this, k](int index) { Com_Click(int(k), index); });
        // Key presses are handled for the combo and for its line edit alike, while the focus
        // branches of eventFilter() answer to the combo only.
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Index1, Txt1, Txt2, txt3, txtNumberRoom, Other, Note, Name_Cons,
                                                      Command1, Command2})
        w->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &frmAdres::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmAdres::Command2_Click);
    connect(clear, &QPushButton::clicked, this, &frmAdres::clear_Click);
    connect(PasteOther, &QPushButton::clicked, this, &frmAdres::PasteOther_Click);
}

void frmAdres::Form_Load()
{
    // The layout comes first because the visibility of chkRF is needed in boxes_ before the
    // address is read.
    layout_ = AddressLayoutOfMode(mode_, doc_.definitions().SchemaVersionCode);
    boxes_.chkRFVisible = layout_.chkRF.visible;
    applyLayout();
    openClassifier();
    parts_ = {};
    // Mode 0 receives the field list as it is; in the other modes it is read out of the XML
    // fragment.
    const QString list = mode_ != 0 ? ReadAddressXml(request_.input, boxes_) : request_.input;
    FillAddressBoxes(boxes_, list, request_.fromMainWindow);
    showBoxes();
    // Txt2 holds the classifier code, so an address opened again starts with its code parts known
    // and the lower lists can load for it. An empty request keeps the parts empty.
    if (!list.isEmpty())
        parts_ = ChosenCodeParts::fromIncomingCode(boxes_.Txt2, mode_);
}

void frmAdres::openClassifier()
{
    const definitions::DefinitionStore& d = doc_.definitions();
    const QString field = doc_.Элемент(d.НомерЗакладки(QStringLiteral("ПутьККладр")), 0).text();
    const ClassifierStoreChoice choice = ChooseClassifierStore(LocateClassifier(field));
    // Stays true when no conversion is needed. A refused or failed conversion makes it false, and
    // the store is then not opened.
    bool usable = true;
    if (choice.needsConversion) {
        const QString question =
            QStringLiteral("Адресный классификатор \"%1\" нужно один раз подготовить для работы программы; это может "
                           "занять несколько минут.\r\nПодготовить сейчас?")
                .arg(choice.source);
        usable = platform::prompts().question(question, platform::MessageButtons::YesNo) == platform::Answer::Yes;
        if (usable) {
            QString error;
            {
                // The inner block ends the wait cursor before the warning below appears.
                const BusyCursor busy;
                usable = RunClassifierConverter(choice.source, choice.store, &error);
            }
            if (!usable)
                platform::prompts().warning(
                    QStringLiteral("Адресный классификатор не удалось подготовить:\r\n%1").arg(error));
        }
    }
    // An unusable store is treated as a missing one, so both end in the same branch with the
    // changed title.
    const AddressDatabase::OpenResult opened =
        usable ? db_->open(choice.store) : AddressDatabase::OpenResult{AddressDatabase::OpenStatus::Missing, {}, 0};
    switch (opened.status) {
    case AddressDatabase::OpenStatus::Opened: {
        const QList<AddressRow> regions = db_->regions();
        ZapCombo(0, &regions);
        // Set only after a successful open. While it is false, no level list is loaded and
        // Com_Validate() leaves the code parts alone.
        listsReady_ = true;
        break;
    }
    case AddressDatabase::OpenStatus::Missing:
    case AddressDatabase::OpenStatus::InUse: setWindowTitle(NotFoundCaption); break;
    case AddressDatabase::OpenStatus::Failed:
        // The address is still read, so that OK does not lose it: the boxes take free text.
        platform::prompts().warning(opened.message());
        break;
    }
}

// Puts layout_ and note_ on the screen as they stand. It may be called repeatedly: change layout_
// or note_ first, then call it, as LookUpHouse() and PasteOther_Click() do.
void frmAdres::applyLayout()
{
    const auto put = [](QWidget* w, const ControlPlace& p) {
        w->setGeometry(toPixels(p.rect));
        w->setVisible(p.visible);
        w->setEnabled(p.enabled);
    };
    const auto putLabel = [&put](QLabel* l, const ControlPlace& p) {
        put(l, p);
        l->setText(p.caption);
        // A label beside a one-line box stands in the middle of its row; a taller one may
        // take two lines.
        l->setWordWrap(p.rect.height() > 400);
        // The two limits are in twips and differ: a label 450 high may wrap but stays centred, one
        // 600 high wraps and starts at the top.
        l->setAlignment(Qt::AlignLeft | (p.rect.height() > 500 ? Qt::AlignTop : Qt::AlignVCenter));
    };
    put(Frame1, layout_.Frame1);
    for (const TextBox& t : textBoxes())
        put(t.widget, layout_.*t.place);
    for (size_t k = 0; k < Com.size(); ++k)
        put(Com[k], layout_.Com[k]);
    for (size_t i = 0; i < Label1.size(); ++i)
        putLabel(Label1[i], layout_.Label1[i]);
    putLabel(lblNumberRoom, layout_.lblNumberRoom);
    put(chkRF, layout_.chkRF);
    chkRF->setText(layout_.chkRF.caption);
    put(Label2, layout_.Label2);
    // The text is the house note's own, not a caption of the layout, so a new note appears with
    // the next applyLayout().
    Label2->setText(note_.caption);
    const std::array<std::pair<QPushButton*, const ControlPlace*>, 4> buttons = {{{clear, &layout_.clear},
                                                                                  {Command1, &layout_.Command1},
                                                                                  {Command2, &layout_.Command2},
                                                                                  {PasteOther, &layout_.PasteOther}}};
    for (const auto& [b, p] : buttons) {
        put(b, *p);
        b->setText(p->caption);
    }
    // The layout stores the outer size of the window, while setFixedSize() takes the inner one, so
    // the frame and title are subtracted.
    setFixedSize(
        toPixels(QRect(0, 0, layout_.windowWidth - WindowNonClientWidth, layout_.windowHeight - WindowNonClientHeight))
            .size());
}

// Carries boxes_ to the controls. Each control that changes writes the same value back through its
// handler, and controls that already show their value are left alone, so their cursor and
// selection stay.
void frmAdres::showBoxes()
{
    for (const TextBox& t : textBoxes()) {
        const QString& value = boxes_.*t.value;
        // A line edit that is already right falls through to the second test, where the cast gives
        // null and nothing happens.
        if (auto* line = qobject_cast<QLineEdit*>(t.widget); line && line->text() != value)
            line->setText(value);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(t.widget))
            setPlainText(text, value);
    }
    chkRF->setChecked(boxes_.chkRF);
    for (size_t k = 0; k < Com.size(); ++k)
        setComText(int(k), boxes_.Com[k]);
}

// setEditText() raises editTextChanged, so a text set here passes through comTextChanged() and may
// be completed like a typed one.
void frmAdres::setComText(int level, const QString& text)
{
    QComboBox* c = Com[size_t(level)];
    if (c->currentText() != text)
        c->setEditText(text);
}

// ---- Level lists --------------------------------------------------------------------------

void frmAdres::comTextChanged(int level)
{
    // boxes_ is updated even during a completion, so it receives the completed text; completing_
    // only stops that change from starting another completion.
    boxes_.Com[size_t(level)] = Com[size_t(level)]->currentText();
    if (!completing_ && (level <= 2 || level == 5 || level == 6))
        Autozap(level);
}

// Completes a typed beginning and selects the added part, so the next key replaces it. If "Мо"
// finds "Москва", the box shows "Москва" with the selection from 2, 4 characters long.
void frmAdres::Autozap(int level)
{
    QComboBox* c = Com[size_t(level)];
    const QString typed = c->currentText();
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    const std::optional<qsizetype> found = TypeAheadItem(items, typed);
    if (!found)
        return;
    const QString& item = items[*found];
    const QScopedValueRollback guard(completing_, true);
    // Written to the line edit, not set as the current index, so a completion does not count as
    // choosing the item.
    c->lineEdit()->setText(item);
    c->lineEdit()->setSelection(int(typed.size()), int(item.size() - typed.size()));
}

// Replaces the items of a level but keeps the text in its box. A null rows pointer only empties
// the list: the recorded key stays as it was.
void frmAdres::ZapCombo(int level, const QList<AddressRow>* rows)
{
    QComboBox* c = Com[size_t(level)];
    const QString kept = c->currentText();
    {
        // Clearing an editable combo clears its text too. Both objects are silenced so that boxes_
        // does not lose the level meanwhile.
        const QSignalBlocker quiet(c);
        const QSignalBlocker quietText(c->lineEdit());
        c->clear();
        if (rows)
            for (const AddressRow& r : *rows)
                c->addItem(r.itemText());
        // The first item added became current; dropping it empties the text as well, so this must
        // come before the kept text is put back.
        c->setCurrentIndex(-1);
        c->lineEdit()->setText(kept);
    }
    frame::FitListToItems(*c);
    if (rows) {
        // Rows are stored in the order of the items, so an item's index finds its row in
        // Com_Click() and Com_Validate().
        items_.store(level, *rows);
        // Putting the text back is a change of it: it completes to the first item it begins.
        comTextChanged(level);
        c->lineEdit()->selectAll();
        // Records which code parts the list was loaded for; Com_GotFocus() compares it with the
        // present ones.
        listKeys_[size_t(level)] = parts_.listKey();
    }
    c->update();
}

void frmAdres::LoadLevelList(int level)
{
    if (!listsReady_)
        return;
    std::array<bool, ListedLevels> filled{};
    // Tells the loader which listed levels hold any text, even free text that matches no row.
    for (int k = 0; k < ListedLevels; ++k)
        filled[size_t(k)] = !Com[size_t(k)]->currentText().isEmpty();
    const LevelListLoad load = LevelListRows(*db_, level, parts_, filled, items_);
    // An action other than Load or Empty leaves the combo as it is.
    if (load.action == LevelListLoad::Load)
        ZapCombo(level, &load.rows);
    else if (load.action == LevelListLoad::Empty)
        ZapCombo(level, nullptr);
}

void frmAdres::Com_GotFocus(int level)
{
    // An equal key means that the list was loaded for the present code parts, and the database is
    // not asked again.
    if (isListedLevel(level) && listKeys_[size_t(level)] != parts_.listKey())
        LoadLevelList(level);
}

void frmAdres::Com_Click(int level, int index)
{
    // Stays -1 when no listed level holds text; the index and both codes then belong to no address
    // and are cleared.
    int deepest = -1;
    for (int k = ListedLevels - 1; k >= 0 && deepest < 0; --k)
        if (!Com[size_t(k)]->currentText().isEmpty())
            deepest = k;
    if (deepest < 0) {
        boxes_.Index1.clear();
        boxes_.Txt2.clear();
        boxes_.Txt1.clear();
        showBoxes();
        return;
    }
    if (!isListedLevel(level))
        return;
    // An item chosen above the deepest filled level gives the codes of its own row too.
    if (const AddressRow* row = items_.at(level, index)) {
        boxes_.Index1 = row->index;
        boxes_.Txt2 = row->code;
        boxes_.Txt1 = row->ocatd;
        showBoxes();
    }
}

// Called when the focus leaves a level. The text is matched exactly against the items, and the
// first match gives the code; for a text that is not in the list the code stays empty and replaces
// the part chosen earlier.
void frmAdres::Com_Validate(int level)
{
    if (listsReady_ && isListedLevel(level) && level != 3 && level != 4) {
        QComboBox* c = Com[size_t(level)];
        const QString text = c->currentText();
        QString code;
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i) == text) {
                if (const AddressRow* row = items_.at(level, i))
                    code = row->code;
                break;
            }
        // Only the part of this level changes. If that changes the list key, the other lists load
        // again when they are next entered.
        switch (level) {
        case 0: parts_.region = platform::RegionCodePart::of(code); break;
        case 1: parts_.district = platform::DistrictCodePart::of(code); break;
        case 2: parts_.city = platform::CityCodePart::of(code); break;
        case 5: parts_.locality = platform::LocalityCodePart::of(code); break;
        case 6: parts_.street = platform::StreetCodePart::of(code); break;
        default: break;
        }
    }
    // Runs without the lists too; the look-up is told whether they are ready.
    if (level != 3 && level != 4 && level != 10)
        LookUpHouse();
}

void frmAdres::LookUpHouse()
{
    // The qualified name is needed, because the member of the same name hides the free function.
    // False means there is nothing new to show.
    if (!address::LookUpHouse(*db_, listsReady_, boxes_, parts_, houseMemory_, note_))
        return;
    showBoxes();
    // In modes 2 and 4 the values are shown, but the layout is not rearranged for the note.
    if (mode_ == 2 || mode_ == 4)
        return;
    LayOutHouseNote(layout_, note_.visible);
    applyLayout();
}

// ---- Buttons ------------------------------------------------------------------------------

void frmAdres::Command1_Click()
{
    QString text = ComposeAddressText(boxes_);
    QString xml;
    if (mode_ != 0) {
        // The text shows what the fragment holds: the type words the writer added too.
        AddressBoxes written;
        xml = WriteAddressXml(boxes_, &written);
        // A refusal returns before accept(), so the dialog stays open with everything entered.
        if (xml == AddressRefused)
            return;
        text = ComposeAddressText(written);
    } else {
        xml = ComposeAddressFieldList(boxes_);
        if (request_.fromMainWindow) {
            if (request_.writeFields) {
                // An empty string means the fields were written. Any other is the message for the
                // user, and the dialog stays open.
                const QString failure = request_.writeFields(xml, text);
                if (!failure.isEmpty()) {
                    platform::prompts().warning(failure);
                    return;
                }
            }
        } else {
            // Outside the main window the caller gets XML, made from the field list; for the main
            // window the result keeps the list itself.
            xml = WriteLocationXml(xml);
            if (xml == AddressRefused)
                return;
        }
    }
    // Set only here, after every check has passed, so a result exists only when OK went through.
    result_ = AddressDialogResult{xml, text};
    accept();
}

void frmAdres::Command2_Click()
{
    result_.reset();
    reject();
}

void frmAdres::clear_Click()
{
    for (QString* box :
         {&boxes_.Index1, &boxes_.Other, &boxes_.Note, &boxes_.Txt1, &boxes_.Txt2, &boxes_.txt3, &boxes_.Name_Cons})
        box->clear();
    for (QString& level : boxes_.Com)
        level.clear();
    showBoxes();
}

void frmAdres::PasteOther_Click()
{
    // The settings of the project decide whether the type words are printed and whether they stand
    // before the names.
    const project::AddressTextSettings settings = project::addressTextSettings(doc_);
    const bool omitType = !settings.printType;
    const bool typeFirst = settings.typeFirst;
    const QString question = QStringLiteral(
        "Перенести введенный адрес в реквизит \"Иное\"?\r\n"
        "В реквизит \"Иное\" вводится дополнительная или уточняющая информация об адресе объекта учета, "
        "а в \"Неформализованное описание\" - местоположение объекта, если отсутствует акт органа власти "
        "или местного самоуправления о присвоении адреса.\r\nПродолжить?");
    if (platform::prompts().question(question, platform::MessageButtons::YesNo) != platform::Answer::Yes)
        return;
    // Must be composed before the levels are cleared below. The line replaces whatever Other held.
    const QString line = AddressLevelsLine(boxes_.Com, omitType, typeFirst);
    for (QString& level : boxes_.Com)
        level.clear();
    boxes_.Txt1.clear();
    boxes_.Txt2.clear();
    boxes_.Other = line;
    showBoxes();
    // The house note spoke of levels that are now empty, so it goes and the window returns to its
    // compact form.
    note_.visible = false;
    RestoreCompactLayout(layout_);
    applyLayout();
}

// ---- Keys and focus -----------------------------------------------------------------------

int frmAdres::comboLevel(QObject* o) const
{
    // Either the combo or its inner line edit identifies the level, since events may be watched on
    // both.
    for (size_t k = 0; k < Com.size(); ++k)
        if (o == Com[k] || o == Com[k]->lineEdit())
            return int(k);
    return -1;
}

bool frmAdres::closesOnEscape(QObject* o) const
{
    return comboLevel(o) >= 0 || o == Index1 || o == Txt1 || o == Txt2 || o == txt3 || o == Name_Cons || o == Note
           || o == Command1 || o == Command2;
}

void frmAdres::enterPressed(QObject* box)
{
    // Modes 2 and 4 go from combo 5 straight to Txt1; the other modes run through combo 10 and go
    // on to Other.
    const bool shortMode = mode_ == 2 || mode_ == 4;
    QWidget* next = nullptr;
    const int k = comboLevel(box);
    if (box == Index1)
        next = Com[0];
    else if (k >= 0 && !shortMode)
        next = k < 10 ? static_cast<QWidget*>(Com[size_t(k + 1)]) : Other;
    else if (k >= 0)
        next = k < 5 ? static_cast<QWidget*>(Com[size_t(k + 1)]) : Txt1;
    else if (box == Txt1)
        next = Txt2;
    else if (box == Txt2)
        next = mode_ != 0 ? static_cast<QWidget*>(txt3) : Name_Cons;
    else if (box == txt3)
        next = Command1;
    // A hidden or disabled target is not skipped over: the focus stays where it is. Visibility is
    // asked relative to the dialog. The Tab reason makes eventFilter() treat the move like one
    // made with Tab.
    if (next && next->isVisibleTo(this) && next->isEnabled())
        next->setFocus(Qt::TabFocusReason);
}

bool frmAdres::eventFilter(QObject* watched, QEvent* event)
{
    const int level = comboLevel(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Escape && closesOnEscape(watched)) {
            reject();
            return true;
        }
        // The multi-line boxes are not listed, so Enter still breaks a line in them.
        if (isEnter(e) && (level >= 0 || watched == Index1 || watched == Txt1 || watched == Txt2 || watched == txt3)) {
            enterPressed(level >= 0 ? Com[size_t(level)] : watched);
            return true;
        }
        if (e->key() == Qt::Key_Backspace && level >= 0) {
            QLineEdit* edit = Com[size_t(level)]->lineEdit();
            // selectionStart() is -1 without a selection; the cursor position with length 0 then
            // stands for it.
            const TextSelection selected{edit->selectionStart() < 0 ? edit->cursorPosition() : edit->selectionStart(),
                                         edit->selectedText().size()};
            // Only the selection is adjusted. The key is not consumed, so the line edit then
            // deletes what is selected.
            if (const std::optional<TextSelection> s = BackspaceSelection(edit->text(), selected))
                edit->setSelection(int(s->start), int(s->length));
        }
        break;
    }
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a drop-down or switching windows also moves the focus, but the user has not
        // entered another box; without this the text would be selected anew and a list perhaps
        // reloaded.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (level >= 0 && watched == Com[size_t(level)])
            Com_GotFocus(level);
        else if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit != txtNumberRoom && level < 0)
            edit->selectAll();
        else if (watched == Note || watched == Other)
            static_cast<QPlainTextEdit*>(watched)->selectAll();
        break;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The same two reasons are left out on leaving, so opening the level's own list does not
        // validate a half-made choice.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && level >= 0
            && watched == Com[size_t(level)])
            Com_Validate(level);
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmAdres::keyPressEvent(QKeyEvent* event)
{
    // Esc closes only from the boxes that take it; Enter presses no button by itself.
    if (event->key() == Qt::Key_Escape || isEnter(event)) {
        // QDialog would reject on Esc and click a default button on Enter, so neither key is
        // passed on to it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

std::optional<AddressDialogResult> ShowAddressDialog(document::Document& doc, const AddressDialogRequest& request)
{
    frmAdres dialog(doc, request, QApplication::activeWindow());
    dialog.exec();
    // The dialog lives on the stack, so its result is copied out before it is destroyed. The code
    // returned by exec() is not needed: the result is empty unless OK set it.
    return dialog.result();
}

} // namespace kvx::address
