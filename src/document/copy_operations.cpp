/*
 * Adds, deletes and empties copies of document sections, keeping the document's SectionCopyTables
 * in step with its fields. Adding checks the tab limit, then lets addCopyOfSection choose the
 * number and mark the copy, and only then builds its values. Deleting first makes a plan that
 * changes nothing, then carries it out with clearSectionCopy for field contents and
 * forgetSectionCopy for check boxes, calculated values and remaining table rows. Refusals are
 * reported through the result, and in many cases also through a prompt or the optional status
 * callback.
 */
#include "document/copy_operations.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_emptiness.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

#include <algorithm>
#include <utility>

namespace kvx::document {
namespace {

void warn(const QString& text)
{
    platform::prompts().warning(text);
}

// The callback is optional, and calling an empty std::function would throw.
void say(const StatusText& status, const QString& text)
{
    if (status)
        status(text);
}

} // namespace

// Copy numbers of 1 or less leave the caption bare, so 0 reads like the first copy; copy 3 adds \"
// (3)\".
QString withCopyNumber(const QString& caption, int copy)
{
    return copy <= 1 ? caption : caption + QStringLiteral(" (") + QString::number(copy) + u')';
}

int copyOfCaption(const QString& caption)
{
    // A caption without digits yields 0, which is raised to 1 to match the bare caption
    // withCopyNumber gives the first copy.
    return std::max(1, int(frame::DigitsValue(caption)));
}

QString sectionTabCaption(const Document& doc, int section, int copy)
{
    return withCopyNumber(doc.definitions().SectionTabCaptions.value(section), copy);
}

int sectionTabCount(const Document& doc)
{
    // Bounded by both the captions in the definitions and the capacity of the copy tables, so
    // neither is asked about a section it does not hold.
    const int sections =
        std::min(int(doc.definitions().SectionTabCaptions.size()), int(SectionCopyTables::MaxSections));
    int tabs = 0;
    for (int s = 0; s < sections; ++s)
        tabs += int(doc.sectionCopies().copiesWithPage(s).size());
    return tabs;
}

bool sectionTabsFull(const Document& doc, bool quiet)
{
    // With 254 tabs one more still fits; from 255 on the answer is true.
    if (sectionTabCount(doc) < MaxSectionTabs)
        return false;
    if (!quiet)
        warn(QStringLiteral("Невозможно добавить раздел, т.к. это превысит максимально допустимое количество "
                            "разделов: 255."));
    return true;
}

SectionCopyAdded addCopyOfSection(Document& doc, int s, int shownCopy, const StatusText& status)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    SectionCopyAdded out;
    if (s < 0 || !SectionCopyTables::isSection(s) || s >= defs.sectionCount())
        return out;
    SectionCopyTables& tables = doc.sectionCopies();
    const bool multi = defs.SectionMultiCopy.value(s);
    // A single-copy section is refused only while its copy is added; after a deletion it can be
    // added again.
    if (!multi && tables.added(s, 1)) {
        say(status, SectionNotAddedStatus);
        warn(QStringLiteral("Невозможно добавить раздел, т.к. в документе этот раздел может быть только в одном "
                            "экземпляре."));
        out.result = SectionCopyAdded::Result::OnlyOne;
        return out;
    }
    // The limit looks at the copy count, not at how many copies are currently marked as added.
    if (tables.copyCount(s) >= SectionCopyTables::MaxCopies) {
        say(status, SectionNotAddedStatus);
        warn(QStringLiteral("Невозможно добавить раздел, т.к. это превысит максимально допустимое количество "
                            "экземпляров раздела: %1.")
                 .arg(SectionCopyTables::MaxCopies));
        out.result = SectionCopyAdded::Result::TooManyCopies;
        return out;
    }
    // Has to be read before setAdded below, which would make the answer true in every case.
    const bool anyAdded = tables.anyAdded(s);
    // The count grows for a first copy or beside an added one. A multi-copy section goes from 0 to
    // 1 or from 3 to 4, but a count of 3 with nothing added stays 3, because an existing number is
    // reused.
    if (tables.copyCount(s) == 0 || anyAdded)
        tables.setCopyCount(s, multi ? tables.copyCount(s) + 1 : 1);
    out.count = tables.copyCount(s);
    // With no copy added the section has one tab: its copy is added again.
    out.copy = anyAdded ? out.count : (SectionCopyTables::isCopy(shownCopy) ? shownCopy : 1);
    // With a count of 3, nothing added and shownCopy 2, copy 2 returns on the tab already there
    // and newPage stays false. With an added copy, the count becomes 4, copy 4 is used and newPage
    // is true.
    out.newPage = anyAdded && out.count > 1;
    tables.setAdded(s, out.copy, true);
    out.result = SectionCopyAdded::Result::Added;
    return out;
}

SectionCopyAdded addSectionCopy(Document& doc, int section, bool quiet, const StatusText& status)
{
    // Checked before anything is changed. This refusal sends no status text, unlike those of
    // addCopyOfSection.
    if (sectionTabsFull(doc, quiet))
        return {SectionCopyAdded::Result::TooManyTabs};
    const SectionCopyAdded out = addCopyOfSection(doc, section, 1, status);
    if (out.result != SectionCopyAdded::Result::Added)
        return out;
    // Uses the number addCopyOfSection chose, so it can run only after the copy has been accepted
    // and marked.
    doc.buildCopy(section, out.copy);
    doc.setModified(true);
    say(status, SectionAddedStatus);
    return out;
}

bool askToAddOptionalSection(const Document& doc, int section, int copy)
{
    if (doc.sectionCopies().added(section, std::max(copy, 1)))
        return false;
    // The default of \"1\" makes a missing setting ask; any value other than \"1\" silences the
    // question.
    const QString ask = platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("User"),
                                                     QStringLiteral("QNewPart"), QStringLiteral("1"));
    if (ask != u"1")
        return false;
    const platform::Answer a = platform::prompts().message(
        QStringLiteral("Этот раздел не является обязательным в документе и заполняется по мере необходимости. "
                       "Раздел необходимо сначала добавить кнопкой \"Добавить раздел\" в панели кнопок, а затем "
                       "вводить его содержимое. Добавить раздел сейчас? Да/Нет, Отмена - не выводить больше это "
                       "сообщение."),
        platform::MessageIcon::Information, platform::MessageButtons::YesNoCancel, platform::Answer::None, {});
    // Cancel both stops later questions and counts as a No for this one, since only Yes returns
    // true.
    if (a == platform::Answer::Cancel)
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("QNewPart"),
                                      QStringLiteral("0"));
    return a == platform::Answer::Yes;
}

// Leaves the copy tables and fields as they are; the caller must carry out LastCopyEmptied or
// Removed. With asking false no prompt appears, but refusals still send the status text.
CopyDeletion planSectionCopyDeletion(Document& doc, int s, int copy, bool asking, const StatusText& status)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const SectionCopyTables& tables = doc.sectionCopies();
    if (!tables.added(s, copy)) {
        if (asking)
            warn(QStringLiteral("Этот раздел можно только добавить, но нельзя удалить."));
        say(status, SectionNotDeletedStatus);
        return CopyDeletion::NotAdded;
    }
    const bool otherAdded = tables.otherAdded(s, copy);
    if (asking
        && platform::prompts().message(QStringLiteral("Удалить текущий раздел?"), platform::MessageIcon::Warning,
                                       platform::MessageButtons::YesNo, platform::Answer::None, {})
               != platform::Answer::Yes)
        return CopyDeletion::Declined;
    // Concerns multi-copy sections only. The sole copy of an optional single-copy section
    // therefore ends as Removed, not LastCopyEmptied.
    const bool lastOfMany = defs.SectionMultiCopy.value(s) && tables.copyCount(s) >= 1 && !otherAdded;
    // A required section may lose copies as long as another added one remains. This test comes
    // after the question, so a Yes can still end in a refusal.
    if (defs.SectionRequired.value(s) && !otherAdded) {
        if (asking)
            warn(QStringLiteral("Этот раздел нельзя удалить, так как он является обязательным."));
        say(status, SectionNotDeletedStatus);
        return CopyDeletion::Required;
    }
    return lastOfMany ? CopyDeletion::LastCopyEmptied : CopyDeletion::Removed;
}

CopyDeletion deleteSectionCopy(Document& doc, int s, int copy, bool asking, const StatusText& status)
{
    const CopyDeletion plan = planSectionCopyDeletion(doc, s, copy, asking, status);
    if (plan != CopyDeletion::LastCopyEmptied && plan != CopyDeletion::Removed)
        return plan;
    const QString key = doc.definitions().SectionKeys.value(s);
    // The order of the pages: the last copy is unmarked before it is emptied, another after.
    if (plan == CopyDeletion::LastCopyEmptied)
        doc.sectionCopies().setAdded(s, copy, false);
    // The two calls complement each other: the first empties texts, dates and tables by section
    // key, the second resets what the first leaves alone, such as check boxes and calculated
    // values.
    clearSectionCopy(doc, key, copy);
    forgetSectionCopy(doc, s, copy);
    if (plan == CopyDeletion::Removed)
        doc.sectionCopies().setAdded(s, copy, false);
    doc.setModified(true);
    say(status, SectionDeletedStatus);
    return plan;
}

void clearSectionCopy(Document& doc, const QString& sectionKey, int copy, bool byFieldId)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    if (!SectionCopyTables::isCopy(copy))
        return;
    // Rows must stay below RowsPerCopy, because an element code is composed of the copy and the
    // row.
    for (int i = 0; i < defs.fieldRowCount() && i < RowsPerCopy; ++i) {
        if (defs.SectionKey[i] != sectionKey)
            continue;
        // With byFieldId the row found may differ from i. The element and its kind are both taken
        // from the found row, so they stay matched.
        const int row = byFieldId ? defs.НомерЗакладки(defs.FieldId[i]) : i;
        if (row < 0 || row >= RowsPerCopy)
            continue;
        const int code = elementCode(copy, row);
        const ElementHandle field = doc.Элемент(code, 0);
        const QString& kind = defs.FieldKind[row];
        if (kind == kinds::Table) {
            FlexGrid* grid = field.grid();
            // A blank grid is skipped here even if it has surplus rows; forgetSectionCopy removes
            // those.
            if (grid && !IsGridBlank(*grid))
                doc.ОчиститьТаблицу(grid);
        } else if (kind == kinds::Date) {
            field.setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
        } else if (isTextKind(kind, doc.kindSet()) || kind == kinds::Combo || kind == kinds::Time) {
            field.setText(QString()); // a time picker cannot be empty and keeps its value
        }
    }
}

namespace {

// The field rows [first, end) of a section, for a copy within the tables; empty otherwise.
std::pair<int, int> copyFieldRows(const definitions::DefinitionStore& defs, int section, int copy)
{
    // An empty range lets callers loop without checks of their own. It also keeps the lookup of
    // section + 1 below to sections the definitions contain.
    if (!SectionCopyTables::isSection(section) || !SectionCopyTables::isCopy(copy) || section >= defs.sectionCount())
        return {0, 0};
    // The next section's first row is the exclusive end: starts of 10 and 18 cover rows 10 to 17.
    return {defs.SectionFirstFieldRow[size_t(section)],
            std::min(defs.SectionFirstFieldRow[size_t(section + 1)], defs.fieldRowCount())};
}

} // namespace

void clearFreeComboLists(Document& doc, int section, int copy)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const auto [first, end] = copyFieldRows(defs, section, copy);
    // A combo with a list name keeps its items; only those with an empty one are emptied.
    for (int row = first; row < end; ++row)
        if (defs.FieldKind[row] == kinds::Combo && defs.ListName[row].isEmpty())
            doc.Элемент(elementCode(copy, row), 0).setItems({});
}

void forgetSectionCopy(Document& doc, int section, int copy)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const auto [first, end] = copyFieldRows(defs, section, copy);
    for (int row = first; row < end; ++row) {
        const int code = elementCode(copy, row);
        const QString& kind = defs.FieldKind[row];
        if (kind == kinds::CheckYes || kind == kinds::CheckNo) {
            // The initial state is part of the field kind: CheckYes goes back to ticked, CheckNo
            // to unticked.
            doc.Элемент(code, 0).setChecked(kind == kinds::CheckYes);
        } else if (kind == kinds::Calculated) {
            // Calculated texts are held by element code in a store of their own, so emptying the
            // fields does not reach them.
            doc.calculatedValues().setText(code, QString());
        } else if (kind == kinds::Table) {
            FlexGrid* grid = doc.Элемент(code, 0).grid();
            // More than two rows is reason enough to clear, even when the cells are empty;
            // otherwise a later copy with this number would start with the old row count.
            if (grid && (grid->rows() > 2 || !IsGridEmpty(*grid)))
                doc.ОчиститьТаблицу(grid);
        }
    }
}

} // namespace kvx::document
