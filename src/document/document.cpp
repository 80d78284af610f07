/*
 * Keeps the values of a document's fields, addressed by an element code that combines a table row
 * with a section copy. unload() derives the row tables from the definitions, and buildCopy() then
 * creates a block of values for one copy of one section; until then its fields have no value and
 * yield empty handles. ElementHandle reads and writes through value(): a write stores first, then
 * tells the observers, then raises the handler of the field's family. Widgets are only linked to
 * codes here, not owned. Control characters dropped from texts are counted and reported together
 * later.
 */
#include "document/document.h"

#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "document/grid_utilities.h"
#include "frame/text_normalisation.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace kvx::document {

namespace {

// Part 0 is the field itself; parts 1 to 3 are widgets that go with it and hold no value in the
// document.
constexpr int PartCount = 4;

ControlFamily partFamily(int part)
{
    switch (part) {
    case 1: return ControlFamily::Label;
    case 2: return ControlFamily::LabelH;
    case 3: return ControlFamily::Cmd;
    default: return ControlFamily::None;
    }
}

// Now, and today at midnight, as a new copy's time and date fields start. Working out the local
// time asks the C library for the time zone, a system call each time, and a project builds a
// thousand copies at once: it is worked out again only when the second has changed.
struct BuildTimes {
    // Differs from any present-day clock second, so the first call fills the structure.
    qint64 second = -1;
    QDateTime now;
    QDateTime today;
};

const BuildTimes& buildTimes()
{
    // One cache per thread, so no lock is needed; the returned reference is overwritten by a later
    // call on the same thread.
    thread_local BuildTimes t;
    const qint64 second = QDateTime::currentMSecsSinceEpoch() / 1000;
    if (second != t.second) {
        t.now = QDateTime::currentDateTime();
        t.today = QDateTime(t.now.date(), QTime(0, 0));
        // The key comes from the stored time, not from the reading above: if the clock moves from
        // second 99 to 100 between the two, the cache is filed under 100, where it belongs.
        t.second = t.now.toMSecsSinceEpoch() / 1000;
    }
    return t;
}

QString dateText(const QDateTime& v, bool time)
{
    if (!v.isValid())
        return {};
    return time ? v.time().toString(QStringLiteral("HH:mm:ss")) : v.date().toString(QStringLiteral("dd.MM.yyyy"));
}

// A date in any form the program reads typed dates in, or a time "H:mm:ss" or "H:mm";
// the other half of the old value is kept.
QDateTime parseDateText(const QString& text, bool time, const QDateTime& old)
{
    // "7:05" fails the first format and passes the second, giving 07:05:00 on the old date, or on
    // the current date if there was no valid old value.
    if (time) {
        const QString t = text.trimmed();
        for (const char* f : {"H:mm:ss", "H:mm"}) {
            const QTime v = QTime::fromString(t, QLatin1String(f));
            if (v.isValid())
                return QDateTime(old.isValid() ? old.date() : QDate::currentDate(), v);
        }
        // The invalid result tells the caller that the text was not understood.
        return {};
    }
    // The normalised text has to be in ISO form; anything else makes the date invalid and the text
    // is refused.
    const QDate v = QDate::fromString(frame::NormalizeDate(text), Qt::ISODate);
    if (!v.isValid())
        return {};
    return QDateTime(v, old.isValid() ? old.time() : QTime(0, 0));
}

} // namespace

// ---- ElementHandle ----------------------------------------------------------------------

QString ElementHandle::text() const
{
    if (!doc_)
        return {};
    if (kind_ == Kind::Text)
        return doc_->calculated_.text(code_);
    // The text of a companion part lives in its widget alone, so it is empty once the widget is
    // gone.
    if (part_ > 0) {
        const QObject* w = widget();
        return w ? w->property("text").toString() : QString();
    }
    const Document::FieldValue* v = doc_->value(code_);
    if (!v)
        return {};
    switch (family_) {
    case ControlFamily::Text:
    case ControlFamily::TextM:
    case ControlFamily::Cm:
    case ControlFamily::Label: return v->text;
    // Dates and times share this family, so the row's kind decides which half of the stored value
    // is shown.
    case ControlFamily::DT:
        return dateText(v->dateTime, doc_->rows_[size_t(fieldRowOf(code_))].kind == Document::RowKind::Time);
    case ControlFamily::Ch: return v->checked ? QStringLiteral("1") : QStringLiteral("0");
    default: return {};
    }
}

bool ElementHandle::setText(const QString& text) const
{
    // Calculated texts have the other kind of handle and cannot be written this way.
    if (!doc_ || kind_ != Kind::Control)
        return false;
    if (part_ > 0) {
        QObject* w = widget();
        // False also when the widget declares no text property. Such a write changes no stored
        // value, so no notice or event follows.
        return w && w->setProperty("text", text);
    }
    Document::FieldValue* v = doc_->value(code_);
    if (!v)
        return false;
    switch (family_) {
    case ControlFamily::Text:
    case ControlFamily::TextM:
    case ControlFamily::Cm:
    case ControlFamily::Label: {
        QString kept = text; // shared, copied only when it loses characters
        const int dropped = frame::dropControlCharacters(kept);
        // The index follows the cleaned text even if the text itself is unchanged: with items "а"
        // and "б", the text "б" gives 1 and a text outside the list gives -1.
        if (family_ == ControlFamily::Cm)
            v->listIndex = int(v->items.indexOf(kept));
        // Compared after cleaning, so a text that differs only by dropped characters does not
        // count as a change and raises no Change event.
        if (v->text != kept) {
            v->text = std::move(kept);
            doc_->notifyValueChanged(code_);
            if (family_ != ControlFamily::Label) // labels raise no event
                doc_->raiseChange(code_);
        } else if (dropped > 0) {
            doc_->notifyValueChanged(code_); // the widget that gave the text shows it without them
        }
        doc_->noteDropped(dropped, code_);
        return true;
    }
    case ControlFamily::DT: {
        const bool time = doc_->rows_[size_t(fieldRowOf(code_))].kind == Document::RowKind::Time;
        // Text that cannot be parsed returns false and leaves the old value in place;
        // setDateTime() does the storing and the notices.
        const QDateTime parsed = parseDateText(text, time, v->dateTime);
        return parsed.isValid() && setDateTime(parsed);
    }
    default: return false;
    }
}

bool ElementHandle::checked() const
{
    const Document::FieldValue* v = family_ == ControlFamily::Ch && doc_ ? doc_->value(code_) : nullptr;
    return v && v->checked;
}

bool ElementHandle::setChecked(bool on) const
{
    Document::FieldValue* v = family_ == ControlFamily::Ch && doc_ ? doc_->value(code_) : nullptr;
    if (!v)
        return false;
    // Setting the present state succeeds silently, so a Click handler that sets the same state
    // again does not start another round.
    if (v->checked != on) {
        v->checked = on;
        doc_->notifyValueChanged(code_);
        doc_->raise(ControlFamily::Ch, FieldEvent::Click, code_);
    }
    return true;
}

QDateTime ElementHandle::dateTime() const
{
    const Document::FieldValue* v = family_ == ControlFamily::DT && doc_ ? doc_->value(code_) : nullptr;
    return v ? v->dateTime : QDateTime();
}

bool ElementHandle::setDateTime(const QDateTime& value) const
{
    Document::FieldValue* v = family_ == ControlFamily::DT && doc_ ? doc_->value(code_) : nullptr;
    // An invalid value is refused, so a date or time cannot be emptied through this call.
    if (!v || !value.isValid())
        return false;
    if (v->dateTime != value) {
        v->dateTime = value;
        doc_->notifyValueChanged(code_);
        doc_->raiseChange(code_);
    }
    return true;
}

QStringList ElementHandle::items() const
{
    const Document::FieldValue* v = family_ == ControlFamily::Cm && doc_ ? doc_->value(code_) : nullptr;
    return v ? v->items : QStringList();
}

bool ElementHandle::setItems(const QStringList& items) const
{
    Document::FieldValue* v = family_ == ControlFamily::Cm && doc_ ? doc_->value(code_) : nullptr;
    if (!v)
        return false;
    // The new list voids the chosen index but the field's text stays, even if it is not among the
    // items. No Change or Click event is raised.
    v->items = items;
    v->listIndex = -1;
    doc_->notifyValueChanged(code_);
    return true;
}

bool ElementHandle::addItem(const QString& item) const
{
    Document::FieldValue* v = family_ == ControlFamily::Cm && doc_ ? doc_->value(code_) : nullptr;
    if (!v)
        return false;
    // Appending moves no existing item, so the chosen index stays right.
    v->items.append(item);
    doc_->notifyValueChanged(code_);
    return true;
}

int ElementHandle::listIndex() const
{
    const Document::FieldValue* v = family_ == ControlFamily::Cm && doc_ ? doc_->value(code_) : nullptr;
    return v ? v->listIndex : -1;
}

QString ElementHandle::textBeforeChoice() const
{
    // Gives the text that the last setListIndex() replaced, so that a Click handler can compare it
    // with the new choice.
    const Document::FieldValue* v = family_ == ControlFamily::Cm && doc_ ? doc_->value(code_) : nullptr;
    return v ? v->textBeforeChoice : QString();
}

bool ElementHandle::setListIndex(int index) const
{
    Document::FieldValue* v = family_ == ControlFamily::Cm && doc_ ? doc_->value(code_) : nullptr;
    // The valid range is -1 to size - 1, where -1 clears the choice and the text.
    if (!v || index < -1 || index >= v->items.size())
        return false;
    // Choosing the same item again does nothing. An index of -1 is let through, since a typed text
    // outside the list also has index -1 and still has to be cleared.
    if (index >= 0 && index == v->listIndex)
        return true;
    // Must be saved before the text is overwritten below.
    v->textBeforeChoice = v->text;
    v->listIndex = index;
    v->text = index < 0 ? QString() : v->items[index];
    const int dropped = frame::dropControlCharacters(v->text); // an item of a user's list
    doc_->notifyValueChanged(code_);
    doc_->noteDropped(dropped, code_);
    // Clearing the choice tells the observers but raises no Click.
    if (index >= 0)
        doc_->raise(ControlFamily::Cm, FieldEvent::Click, code_);
    return true;
}

FlexGrid* ElementHandle::grid() const
{
    Document::FieldValue* v = family_ == ControlFamily::FG && doc_ ? doc_->value(code_) : nullptr;
    // The field's value keeps ownership; the pointer is dead once the document is unloaded.
    return v ? v->grid.get() : nullptr;
}

QObject* ElementHandle::widget() const
{
    return doc_ ? doc_->widget(code_, part_) : nullptr;
}

// ---- Document ---------------------------------------------------------------------------

Document::Document(definitions::DefinitionStore& definitions, FieldKindSet kinds)
    : defs_(definitions), kindSet_(kinds), reporter_(std::make_unique<QObject>())
{
    // The callback passes code then count, noteDropped() takes them the other way round.
    calculated_.tellDropsTo([this](int code, int count) { noteDropped(count, code); });
    // Builds the row tables from the definitions, so a new document is in the same state as an
    // unloaded one.
    unload();
}

Document::~Document()
{
    // What shows the values lets go of them before they go.
    observers_.release([](DocumentObserver* o) { o->unloading(); });
    // The widgets outlive the document in no case that matters, but their destroyed signals
    // must not reach it.
    context_.reset();
}

Document::RowKind Document::rowKindOf(const QString& kind) const
{
    // Tested before the general text test, so that hidden text keeps its own kind whatever that
    // test says of it.
    if (kind == kinds::TextHidden)
        return RowKind::TextHidden;
    if (isTextKind(kind, kindSet_))
        return RowKind::Text;
    if (kind == kinds::Label)
        return RowKind::Label;
    if (kind == kinds::Separator)
        return RowKind::Separator;
    if (kind == kinds::Table)
        return RowKind::Table;
    if (kind == kinds::Combo)
        return RowKind::Combo;
    if (kind == kinds::Date)
        return RowKind::Date;
    // Times, and calculated fields below, exist only in the main editor's set; in another set
    // these rows become None and have no element.
    if (kind == kinds::Time && kindSet_ == FieldKindSet::MainEditor)
        return RowKind::Time;
    if (kind == kinds::CheckYes)
        return RowKind::CheckYes;
    if (kind == kinds::CheckNo)
        return RowKind::CheckNo;
    if (kind == kinds::Calculated && kindSet_ == FieldKindSet::MainEditor)
        return RowKind::Calculated;
    return RowKind::None;
}

ControlFamily Document::familyOf(int row) const
{
    // `row` must already be within the table: it is not checked here.
    switch (rows_[size_t(row)].kind) {
    case RowKind::Text:
        // Text or TextM by the size in effect now, as the pages chose when they were built.
        return row < defs_.FieldSizeCurrent.size() && defs_.FieldSizeCurrent[row] == 1 ? ControlFamily::Text
                                                                                       : ControlFamily::TextM;
    case RowKind::TextHidden: return ControlFamily::Text;
    case RowKind::Label: return ControlFamily::Label;
    case RowKind::Separator: return ControlFamily::Line;
    case RowKind::Table: return ControlFamily::FG;
    case RowKind::Combo: return ControlFamily::Cm;
    case RowKind::Date:
    case RowKind::Time: return ControlFamily::DT;
    case RowKind::CheckYes:
    case RowKind::CheckNo: return ControlFamily::Ch;
    case RowKind::Calculated:
    case RowKind::None: return ControlFamily::None;
    }
    return ControlFamily::None;
}

int Document::sectionOfRow(int row) const
{
    // -1 stands both for a row outside the table and for a row that belongs to no section.
    if (row < 0 || row >= fieldRowCount())
        return -1;
    return rows_[size_t(row)].section;
}

Document::FieldValue* Document::value(int code)
{
    return const_cast<FieldValue*>(std::as_const(*this).value(code));
}

const Document::FieldValue* Document::value(int code) const
{
    // Null has four causes: no element code, a row beyond the table, a row without a section, or a
    // section copy not built yet.
    if (!isElementCode(code))
        return nullptr;
    const int row = fieldRowOf(code);
    if (row >= fieldRowCount())
        return nullptr;
    const Row& r = rows_[size_t(row)];
    if (r.section < 0)
        return nullptr;
    // The copy picks the block and the row's offset the field in it: if a section starts at row
    // 40, row 43 is field 3 of each of its blocks.
    const CopyBlock* block = blocks_[size_t(SectionCopyTables::flatIndex(r.section, copyOf(code)))].get();
    return block ? &block->fields[size_t(r.offset)] : nullptr;
}

ElementHandle Document::Элемент(int code, int part)
{
    if (!isElementCode(code) || part < 0 || part >= PartCount)
        return {};
    const int row = fieldRowOf(code);
    if (row >= fieldRowCount())
        return {};
    // A companion part exists only while a widget is attached for it.
    if (part > 0) {
        if (!widget(code, part))
            return {};
        return ElementHandle(this, code, part, ElementHandle::Kind::Control, partFamily(part));
    }
    // Calculated rows need no built copy: their text is looked up by code in a separate store.
    if (rows_[size_t(row)].kind == RowKind::Calculated)
        return ElementHandle(this, code, 0, ElementHandle::Kind::Text, ControlFamily::None);
    const ControlFamily f = familyOf(row);
    if (f == ControlFamily::None || !value(code))
        return {};
    return ElementHandle(this, code, 0, ElementHandle::Kind::Control, f);
}

int Document::ЭлементНомер(const ElementHandle& control) const
{
    // A handle of another document could carry a code valid here too, so its owner is compared as
    // well.
    if (!control.isControl() || control.doc_ != this)
        return NoElement;
    return control.code();
}

int Document::ЭлементНомер(const FlexGrid* grid) const
{
    return grid ? gridCodes_.value(grid, NoElement) : NoElement;
}

int Document::ЭлементНомер(const QObject* widget) const
{
    return widget ? widgetCodes_.value(widget, NoElement) : NoElement;
}

void Document::ОчиститьТаблицу(FlexGrid* grid)
{
    if (!grid)
        return;
    BusyScope busy;
    // The rows after row 1 go in one step: one at a time, a view's header works through the
    // rest each time, which for a long table takes minutes.
    if (grid->rows() > 2)
        grid->setRows(2);
    // Row 0 with the captions and column 0 are left out of this loop.
    for (int c = 1; c < grid->cols(); ++c) {
        grid->setTextMatrix(1, c, QString());
        // setCellPicture() takes no position and works on the current cell, so row and column are
        // moved there first.
        grid->setRow(1);
        grid->setCol(c);
        grid->setCellPicture({});
    }
    NumberGridRows(*grid, *this);
}

void Document::unload()
{
    // The observers are told first, while the values they show still exist.
    observers_.notify([](DocumentObserver* o) { o->unloading(); });
    context_ = std::make_unique<QObject>(); // drops the widgets' destroyed connections
    widgets_.clear();
    widgetCodes_.clear();
    gridCodes_.clear();
    gridLinks_.clear();
    blocks_.clear();
    // The flat index of the first section in the copy after the last one serves as the number of
    // slots.
    blocks_.resize(size_t(SectionCopyTables::flatIndex(0, SectionCopyTables::MaxCopies + 1)));

    const int sectionCount = std::min(defs_.sectionCount(), SectionCopyTables::MaxSections);
    // One entry more than there are sections, so the end of the last can be read like the others:
    // starts 0, 5, 9 mean two sections with rows 0 to 4 and 5 to 8.
    sectionFirstRow_.assign(size_t(sectionCount + 1), 0);
    for (int s = 0; s <= sectionCount; ++s)
        sectionFirstRow_[size_t(s)] = defs_.SectionFirstFieldRow[size_t(s)];

    // Rows beyond RowsPerCopy are left out, as an element code has no room for them within a copy.
    const int n = std::min(defs_.fieldRowCount(), RowsPerCopy);
    rows_.assign(size_t(n), Row{});
    for (int row = 0; row < n; ++row) {
        Row& r = rows_[size_t(row)];
        r.kind = rowKindOf(defs_.FieldKind[row]);
        const int s = defs_.НомерРаздела(defs_.SectionKey[row]);
        // A row outside its section's run of rows (a key in two runs) gets no value.
        if (s >= 0 && s < sectionCount && row >= sectionFirstRow_[size_t(s)] && row < sectionFirstRow_[size_t(s + 1)]) {
            r.section = s;
            r.offset = row - sectionFirstRow_[size_t(s)];
        }
    }
    // Cut to the same capped number of sections as the tables above.
    QList<bool> required = defs_.SectionRequired;
    sections_.resetForNewDocument(required.mid(0, sectionCount));
}

bool Document::hasCopy(int section, int copy) const
{
    if (!SectionCopyTables::isSection(section) || !SectionCopyTables::isCopy(copy))
        return false;
    // True once the block is built; whether the copy has been added is a separate state, kept in
    // sections_.
    return blocks_[size_t(SectionCopyTables::flatIndex(section, copy))] != nullptr;
}

std::unique_ptr<FlexGrid> Document::makeGrid(int code, int row)
{
    // A column per shown column of the definition, the captions written in one step (the list
    // kept from grid to grid).
    thread_local std::vector<std::pair<int, QStringView>> captions;
    // The list survives from the previous grid, whose captions would otherwise come first.
    captions.clear();
    const QString& tableId = defs_.FieldId[row];
    const int first = row < defs_.TableFirstColumnRow.size() ? defs_.TableFirstColumnRow[row] : -1;
    // A table's columns are consecutive rows with its id, and the first row of another id ends
    // them. Columns of width -1 are skipped without leaving a gap: widths 30, -1, 70 give grid
    // columns 1 and 2, so the grid has 3 columns with column 0.
    if (first >= 0)
        for (int j = first; j < defs_.columnRowCount() && defs_.TableId[j] == tableId; ++j)
            if (defs_.ColumnWidthPercent.value(j) != -1)
                captions.emplace_back(int(captions.size()) + 1, defs_.ColumnCaption[j]);
    auto grid = std::make_unique<FlexGrid>(2, 1 + int(captions.size())); // at (1, 1), or (1, 0) without columns
    grid->setRowTexts(0, captions);
    // Joined only after the captions are written, so the link hears nothing of that step.
    joinGrid(*grid, code);
    return grid;
}

void Document::joinGrid(FlexGrid& grid, int code)
{
    // The grid is given the link's address, so gridLinks_ has to be a container that does not move
    // its elements when it grows.
    grid.addObserver(&gridLinks_.emplace_back(*this, code));
    gridCodes_.insert(&grid, code);
}

void Document::GridLink::leaveCell()
{
    // The link turns a grid's own notices into field events, adding the code the grid itself does
    // not know.
    doc_.raise(ControlFamily::FG, FieldEvent::LeaveCell, code_);
}

void Document::GridLink::enterCell()
{
    doc_.raise(ControlFamily::FG, FieldEvent::EnterCell, code_);
}

void Document::GridLink::rowColChange()
{
    doc_.raise(ControlFamily::FG, FieldEvent::RowColChange, code_);
}

void Document::GridLink::selChange()
{
    doc_.raise(ControlFamily::FG, FieldEvent::SelChange, code_);
}

void Document::GridLink::controlsDropped(int row, int col, int count)
{
    // The cell is passed on too, so the report can name its row and column.
    doc_.noteDropped(count, code_, row, col);
}

bool Document::buildCopy(int section, int copy)
{
    return buildCopy(section, copy, nullptr);
}

bool Document::buildCopy(int section, int copy, std::vector<const FlexGrid*>* fresh)
{
    // The section after this one must have an entry as well, since that entry marks where this
    // section's rows end.
    if (!SectionCopyTables::isSection(section) || !SectionCopyTables::isCopy(copy)
        || section + 1 >= int(sectionFirstRow_.size()))
        return false;
    std::unique_ptr<CopyBlock>& block = blocks_[size_t(SectionCopyTables::flatIndex(section, copy))];
    // A copy that exists is left untouched with its values, so the call may be repeated.
    if (block)
        return true;
    const int first = sectionFirstRow_[size_t(section)];
    const int end = std::min(sectionFirstRow_[size_t(section + 1)], fieldRowCount());
    block = std::make_unique<CopyBlock>();
    // Space for the whole run of rows, including those skipped below, so that an offset is always
    // the distance from the section's first row.
    block->fields.resize(size_t(std::max(0, end - first)));
    // Taken once, so the date and time fields of a copy start from the same moment.
    const BuildTimes& times = buildTimes();
    std::vector<FlexGrid*> grids;
    for (int row = first; row < end; ++row) {
        const Row& r = rows_[size_t(row)];
        if (r.section != section)
            continue;
        FieldValue& v = block->fields[size_t(r.offset)];
        switch (r.kind) {
        case RowKind::CheckYes: v.checked = true; break;
        case RowKind::Date: v.dateTime = times.today; break;
        case RowKind::Time: v.dateTime = times.now; break;
        case RowKind::Table:
            // `fresh` is indexed by table row and holds the first grid built for that row, if
            // there is one.
            if (const FlexGrid* first = fresh ? (*fresh)[size_t(row)] : nullptr) {
                // Numbered already: a grid starts the same whatever its copy.
                v.grid = first->copy();
                // The copied grid needs a link and a code of its own, those of its own section
                // copy.
                joinGrid(*v.grid, elementCode(copy, row));
                break;
            }
            v.grid = makeGrid(elementCode(copy, row), row);
            // Collected to be numbered after the loop. A grid recorded in `fresh` is therefore
            // numbered before this call ends, and a later copy taken from it needs no numbering.
            grids.push_back(v.grid.get());
            if (fresh)
                (*fresh)[size_t(row)] = v.grid.get();
            break;
        default: break;
        }
    }
    for (FlexGrid* g : grids)
        NumberGridRows(*g, *this);
    return true;
}

void Document::buildCopies()
{
    // Nothing changes a grid while the copies are built: the first of each table row is the
    // pattern of the others.
    std::vector<const FlexGrid*> fresh(rows_.size(), nullptr);
    // The last entry of sectionFirstRow_ is only an end mark, hence s + 1. A copy built earlier
    // returns at once and records nothing in `fresh`, so grids that may already hold data never
    // become the pattern.
    for (int s = 0; s + 1 < int(sectionFirstRow_.size()); ++s)
        for (int c : sections_.copiesWithPage(s))
            buildCopy(s, c, &fresh);
}

void Document::forEachGrid(const std::function<void(int, FlexGrid&)>& f)
{
    const int sectionCount = int(sectionFirstRow_.size()) - 1;
    // Goes copy by copy and, within a copy, section by section. The callback must not unload the
    // document, as the block is in use while it runs.
    for (int c = 1; c <= SectionCopyTables::MaxCopies; ++c) {
        for (int s = 0; s < sectionCount; ++s) {
            CopyBlock* block = blocks_[size_t(SectionCopyTables::flatIndex(s, c))].get();
            if (!block)
                continue;
            const int first = sectionFirstRow_[size_t(s)];
            for (size_t i = 0; i < block->fields.size(); ++i)
                if (FlexGrid* g = block->fields[i].grid.get())
                    f(elementCode(c, first + int(i)), *g);
        }
    }
}

void Document::setHandler(ControlFamily family, FieldEvent event, FieldHandler handler)
{
    // There is one handler per family and event: a new one replaces the old, and an empty one
    // switches the event off.
    handlers_[size_t(family)][size_t(event)] = std::move(handler);
}

void Document::raise(ControlFamily family, FieldEvent event, int code, FieldEventArgs& args)
{
    const FieldHandler& h = handlers_[size_t(family)][size_t(event)];
    if (!h)
        return;
    const FieldHandler call = h; // the handler may replace itself
    call(code, args);
}

void Document::raise(ControlFamily family, FieldEvent event, int code)
{
    // For events whose arguments interest nobody afterwards: whatever the handler writes into them
    // is lost.
    FieldEventArgs args;
    raise(family, event, code, args);
}

void Document::raiseChange(int code)
{
    // The family is worked out from the row at this moment, so a text field goes to Text or TextM
    // by its current size. The code must belong to an existing row.
    const ControlFamily f = familyOf(fieldRowOf(code));
    raise(f, FieldEvent::Change, code);
}

void Document::addObserver(DocumentObserver* o)
{
    observers_.add(o);
}

void Document::removeObserver(DocumentObserver* o)
{
    observers_.remove(o);
}

void Document::notifyValueChanged(int code)
{
    observers_.notify([code](DocumentObserver* o) { o->valueChanged(code); });
}

QString DroppedControls::report() const
{
    if (count <= 0)
        return {};
    QString text = QStringLiteral("Удалено управляющих символов: ") + QString::number(count);
    if (!first.isEmpty())
        text += QStringLiteral(" (первый - ") + first + u')';
    return text;
}

void DroppedControls::add(const DroppedControls& more)
{
    if (more.count <= 0)
        return;
    // The place named is that of the earliest drop: 2 characters at one place and then 3 at
    // another make 5, with the first place kept.
    if (count == 0)
        first = more.first;
    count += more.count;
}

void Document::noteDroppedControls(const DroppedControls& d)
{
    if (d.count <= 0)
        return;
    dropped_.add(d);
    // While a report is waiting, further drops are only added to the sum. Without an application
    // object there is no event loop to deliver a report, so the count is just kept.
    if (reportPending_ || !QCoreApplication::instance())
        return;
    reportPending_ = true;
    // Runs when control returns to the event loop, so one long load gives one report. With
    // reporter_ as its context the call is dropped if the document is destroyed first.
    QTimer::singleShot(0, reporter_.get(), [this] {
        // Cleared before reporting, so drops caused by an observer during the report schedule a
        // new one.
        reportPending_ = false;
        reportDropped();
    });
}

void Document::noteDropped(int count, int code, int gridRow, int gridCol)
{
    if (count <= 0)
        return;
    // The place is worked out only for the first drop, because add() would discard a later one.
    noteDroppedControls({count, dropped_.count == 0 ? valuePlace(code, gridRow, gridCol) : QString()});
}

void Document::reportDropped()
{
    // Taking the count also resets it, so the same drops are not reported twice.
    const QString report = takeDroppedControls().report();
    if (report.isEmpty())
        return;
    observers_.notify([&report](DocumentObserver* o) { o->controlsDropped(report); });
}

QString Document::valuePlace(int code, int gridRow, int gridCol) const
{
    auto quoted = [](QString s) {
        // The pair is replaced before the single characters, otherwise one line break would turn
        // into two spaces.
        s.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
        return u'"' + s.trimmed() + u'"';
    };
    const int row = fieldRowOf(code);
    QString caption = frame::plainCaption(defs_.Caption.value(row));
    // A field without a caption is named by its id.
    if (caption.isEmpty())
        caption = defs_.FieldId.value(row);
    QString place;
    if (gridRow >= 0) {
        // The element lookup is not const, but here the grid is only read.
        const FlexGrid* grid = const_cast<Document*>(this)->Элемент(code).grid();
        QString column = grid ? grid->textMatrix(0, gridCol) : QString();
        // A column with a blank heading is named by its number.
        if (column.trimmed().isEmpty())
            column = QString::number(gridCol);
        place = QStringLiteral("в ячейке строки ") + QString::number(gridRow) + QStringLiteral(" графы ")
                + quoted(column) + QStringLiteral(" таблицы ") + quoted(caption);
    } else {
        place = QStringLiteral("в поле ") + quoted(caption);
    }
    const int section = sectionOfRow(row);
    if (section >= 0)
        place += QStringLiteral(" на вкладке ") + quoted(sectionTabCaption(*this, section, copyOf(code)));
    return place;
}

void Document::attachWidget(int code, int part, QObject* widget)
{
    if (!widget || !isElementCode(code) || part < 0 || part >= PartCount)
        return;
    // A widget stands for one code at a time; its old slot is emptied before it gets the new one.
    detachWidget(widget);
    widgets_[code][size_t(part)] = widget;
    widgetCodes_.insert(widget, code);
    // context_ is the receiver, so replacing it in unload() cuts these connections all at once.
    QObject::connect(widget, &QObject::destroyed, context_.get(), [this, widget] { forget(widget); });
}

void Document::detachWidget(QObject* widget)
{
    if (!widget || !widgetCodes_.contains(widget))
        return;
    // Without this, destroying the widget later would also undo a newer attachment.
    QObject::disconnect(widget, &QObject::destroyed, context_.get(), nullptr);
    forget(widget);
}

void Document::forget(const QObject* widget)
{
    // The widget may be in the middle of its destruction, so the pointer serves only as a key and
    // is never dereferenced.
    const auto it = widgetCodes_.constFind(widget);
    if (it == widgetCodes_.cend())
        return;
    const int code = it.value();
    widgetCodes_.erase(it);
    const auto w = widgets_.find(code);
    if (w == widgets_.end())
        return;
    bool any = false;
    for (QPointer<QObject>& p : *w) {
        // QObject clears its QPointers before it emits destroyed, so a dying widget is found here
        // as null, a detached one by its address.
        if (p.data() == widget || p.isNull())
            p = nullptr;
        any = any || !p.isNull();
    }
    // The entry for a code goes only when none of its parts has a widget left.
    if (!any)
        widgets_.erase(w);
}

QObject* Document::widget(int code, int part) const
{
    if (part < 0 || part >= PartCount)
        return nullptr;
    // constFind() adds no empty entry for a code without widgets.
    const auto it = widgets_.constFind(code);
    return it == widgets_.cend() ? nullptr : it.value()[size_t(part)].data();
}

void Document::registerControl(QObject* control, const QString& arrayName, int index)
{
    if (!control)
        return;
    detachWidget(control);
    // Only the way from control to code is recorded: the control can be asked for its code, but
    // widget() will not find it.
    widgetCodes_.insert(control, elementCodeFromControl(arrayName, index));
    QObject::connect(control, &QObject::destroyed, context_.get(), [this, control] { forget(control); });
}

Document& document()
{
    // Created on the first call, with the shared definitions, and kept until the program ends.
    static Document doc(definitions::definitions());
    return doc;
}

void setValueFromText(const ElementHandle& field, const QString& value)
{
    // A check box has no text to set, so its value goes through a conversion to bool. The result
    // of either write is ignored: a date that cannot be parsed leaves the old one.
    if (field.family() == ControlFamily::Ch)
        field.setChecked(frame::TextToBool(value));
    else
        field.setText(value);
}

} // namespace kvx::document
