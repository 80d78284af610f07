/*
 * Moves pick-list items between the record's controls and two shared text files. Saving walks the
 * free combos or list columns, builds one quoted line per item and passes the lines to
 * frame::appendListFileLines. Loading goes the other way: listLines reads the file, each line is
 * taken apart field by field, RowFinder turns its names into a row of this record, and
 * document::addPickListItems receives the result. A line starts with the section's record key,
 * which is how one file can serve several record kinds.
 */
#include "nested-editor/editing/record_files.h"

#include "document/document.h"
#include "document/pick_lists.h"
#include "frame/file_paths.h"
#include "frame/list_files.h"
#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/stored_text.h"
#include "frame/text_normalisation.h"
#include "nested-editor/nested_record.h"
#include "platform/program_folder.h"

#include <QHash>
#include <QSet>

namespace kvx::nested_editor::editing {

using document::elementCode;
using frame::ListFileContent;

namespace {

// The short code sits between stem and ending: "listM", "kvx" and ".txt" give "listMkvx.txt".
QString inProgramFolder(const char* stem, const char* end)
{
    return platform::ProgramFolder::filePath(QString::fromUtf8(stem) + frame::shortCodeLower()
                                             + QString::fromUtf8(end));
}

bool isBlankItem(const QString& trimmed)
{
    return trimmed.isEmpty() || trimmed == u"-";
}

bool isCombo(const document::ElementHandle& h)
{
    return h.isControl() && h.family() == document::ControlFamily::Cm;
}

// The row of a field id (case ignored) among the rows of section `s`; -1 for none.
int rowInSection(const NestedRecord& record, int s, const QString& id)
{
    // A section ends where the next one starts, so entry s + 1 must exist too; the negative test
    // comes first because size_t would turn -1 into a huge index.
    if (s < 0 || size_t(s + 1) >= record.SectionFirstFieldRow().size())
        return -1;
    const int end = std::min(int(record.SectionFirstFieldRow()[size_t(s + 1)]), int(record.sIM().size()));
    for (int r = int(record.SectionFirstFieldRow()[size_t(s)]); r < end; ++r)
        if (record.sIM()[r].compare(id, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

// The lines of one combo's list, as frame::listFileLine writes them: its plain fields made once.
class ComboListLines {
public:
    explicit ComboListLines(const QStringList& key) : prefix_(frame::listFileLine(key, QString()))
    {
        // A line with an empty item ends in two quotes. Dropping the last one leaves the item's
        // opening quote in place, so line() has to add just the encoded item and a closing quote.
        prefix_.chop(1); // the empty item's closing quote
    }
    QString line(const QString& item) const
    {
        // The prefix was encoded by listFileLine, but the item bypasses that function and must be
        // encoded here, or a special character in it could break the line's quoting.
        const QString last = frame::EncodeStoredText(item);
        QString l;
        l.reserve(prefix_.size() + last.size() + 1);
        l += prefix_;
        l += last;
        l += u'"';
        return l;
    }

private:
    QString prefix_;
};

// rowInSection with the answers kept, for files of many lines naming the same fields.
class RowFinder {
public:
    explicit RowFinder(NestedRecord& record) : record_(record) {}
    // The row of `id` in the section of record key `key`, and that section.
    std::pair<int, int> find(const QString& key, const QString& id)
    {
        const int s = record_.SectionIndexByTag(key);
        // The section number holds no line break, so number and id cannot run together: section 1
        // with id "2A" and section 12 with id "A" get different keys.
        const QString k = QString::number(s) + u'\n' + id;
        auto it = rows_.constFind(k);
        // A row of -1 is stored as well, so an id the section lacks is searched for once and not
        // again for each of its lines.
        if (it == rows_.constEnd())
            it = rows_.insert(k, rowInSection(record_, s, id));
        return {s, *it};
    }

private:
    NestedRecord& record_;
    QHash<QString, int> rows_;
};

// The lines of a list file, or nothing to read: the default filler for a missing file, the
// status text for one without the marker.
std::optional<QStringList> listLines(NestedRecord& record, const QString& path, void (*missing)())
{
    ListFileContent file = frame::readListFile(path);
    switch (file.state) {
    // The filler runs for its own effect; the caller gets nothing to read in this case, just as
    // for an empty file or a bad header.
    case ListFileContent::State::Missing: missing(); return std::nullopt;
    case ListFileContent::State::Empty: return std::nullopt;
    case ListFileContent::State::BadHeader: record.view().showStatus(frame::BadListFileMessage); return std::nullopt;
    case ListFileContent::State::Good: break;
    }
    return std::move(file.lines);
}

} // namespace

void ЗаполнитьСпискиПоУмолчанию() {}

void ЗаполнитьСпискиТаблицПоУмолчанию() {}

QString comboListFilePath()
{
    return inProgramFolder("listM", ".txt");
}

QString comboListBackupPath()
{
    return inProgramFolder("listM", "_bak.txt");
}

QString columnListFilePath()
{
    return inProgramFolder("listtM", ".txt");
}

QString columnListBackupPath()
{
    return inProgramFolder("listtM", "_bak.txt");
}

QString gridSizeBackupPath()
{
    return inProgramFolder("iniM", "_bak.txt");
}

void СохранитьСписки(NestedRecord& record)
{
    document::Document& doc = record.document();
    const document::SectionCopyTables& copies = doc.sectionCopies();
    QStringList lines;
    const int rows = std::min(int(record.sIM().size()), doc.fieldRowCount());
    for (int i = 0; i < rows; ++i) {
        // A combo with an entry in idCSM takes its items from a fixed list, so it has nothing of
        // the user's to save.
        if (record.sEM()[i].compare(QStringLiteral("Комбо"), Qt::CaseInsensitive) != 0 || !record.idCSM()[i].isEmpty())
            continue;
        const document::ElementHandle first = doc.Элемент(i);
        if (!isCombo(first))
            continue;
        const ComboListLines list({record.sRM()[i], record.sIM()[i]});
        const QStringList items = first.items();
        QSet<QString> listed;
        listed.reserve(items.size());
        for (const QString& item : items) {
            const QString t = frame::trimSpaces(item);
            // The trimmed text is remembered even when blank, so that the copies below are
            // compared with the whole list in the same trimmed form.
            listed.insert(t);
            if (!isBlankItem(t))
                lines.append(list.line(t));
        }
        const int s = record.SectionIndexByTag(record.sRM()[i]);
        // The test of s stands before copyCount, which keeps an unknown record key (-1) away from
        // the copy tables. Copies count from 1, and a number whose copy is not added is passed
        // over.
        for (int c = 1; s >= 0 && c <= copies.copyCount(s); ++c) {
            if (!copies.added(s, c))
                continue;
            const QString t = frame::trimSpaces(doc.Элемент(elementCode(c, i)).text());
            // This catches text typed into a copy without being in the list: with items "A" and
            // "B", a copy showing " C " yields a line for "C", while one showing "B " yields none.
            if (!isBlankItem(t) && !listed.contains(t))
                lines.append(list.line(t));
        }
    }
    frame::appendListFileLines(comboListFilePath(), comboListBackupPath(), lines);
}

void СохранитьСпискиТаблиц(NestedRecord& record, const frame::ColumnListEditors* lists)
{
    QStringList lines;
    // A null lists pointer ends the loop at once, leaving no lines to add.
    for (int j = 0; lists && j < int(record.sItM().size()); ++j) {
        if (!record.idCSTM()[j].isEmpty() || frame::LeadingNumber(record.ICmm()[j]) != 10 || !lists->exists(j))
            continue;
        const QStringList key{record.sZtM()[j], record.sRtM()[j], record.sItM()[j]};
        for (const QString& item : lists->items(j))
            lines.append(frame::listFileLine(key, item));
    }
    frame::appendListFileLines(columnListFilePath(), columnListBackupPath(), lines);
}

void ОткрытьСписки(NestedRecord& record, bool oneSection, int s)
{
    const std::optional<QStringList> lines = listLines(record, comboListFilePath(), ЗаполнитьСпискиПоУмолчанию);
    if (!lines)
        return;
    RowFinder rows(record);
    QList<document::FieldListItem> items;
    for (const QString& line : *lines) {
        QStringView rest(line);
        const std::optional<QString> key = frame::takeLeadingField(rest);
        // Each take moves rest past the field it read, so the order must match the one used for
        // writing: key, id, item. A field that fails leaves the later ones empty, and the line is
        // skipped.
        const std::optional<QString> id = key ? frame::takeLeadingField(rest) : std::nullopt;
        const std::optional<QString> item = id ? frame::lastField(rest) : std::nullopt;
        if (!item)
            continue;
        const auto [section, row] = rows.find(*key, *id);
        items.append({section, row, *item});
    }
    document::addPickListItems(record.document(), items, oneSection, s);
}

void ОткрытьСпискиТаблиц(NestedRecord& record, frame::ColumnListEditors* lists)
{
    const std::optional<QStringList> lines = listLines(record, columnListFilePath(), ЗаполнитьСпискиТаблицПоУмолчанию);
    // The file is read before lists is tested, so the filler or the status message still comes
    // when there are no editors.
    if (!lines || !lists)
        return;
    RowFinder rows(record);
    QList<document::ColumnListItem> items;
    for (const QString& line : *lines) {
        QStringView rest(line);
        const std::optional<QString> key = frame::takeLeadingField(rest);
        const std::optional<QString> table = key ? frame::takeLeadingField(rest) : std::nullopt;
        const std::optional<QString> column = table ? frame::takeLeadingField(rest) : std::nullopt;
        const std::optional<QString> item = column ? frame::lastField(rest) : std::nullopt;
        if (!item)
            continue;
        // The table is looked up as a field row of its section, since a table occupies one row in
        // the field list; its columns are numbered separately.
        const int r = rows.find(*key, *table).second;
        const int number = r >= 0 ? record.НомерГрафы(*table, *column) : 0;
        const int first = r >= 0 ? record.iItM().value(r, -1) : -1;
        // НомерГрафы counts columns from 1 within the table and iItM gives the table's first
        // column among all columns: first 12 and number 3 make 14. An unknown table or column
        // gives -1.
        items.append({number >= 1 && first >= 0 ? first + number - 1 : -1, *item});
    }
    document::addPickListItems(*lists, items);
}

} // namespace kvx::nested_editor::editing
