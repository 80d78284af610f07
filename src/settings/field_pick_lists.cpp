/*
 * Saves and restores the items of combo fields that have no list source, keyed in the file by
 * section key and field id. Saving gathers lines from the combos' items, from the texts entered in
 * the copies and from the old file, in that order, and one shared set keeps a line from being
 * written twice. Opening resolves the ids of each line to numbers and hands the items to the
 * document.
 */
#include "settings/field_pick_lists.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/pick_lists.h"
#include "frame/text_normalisation.h"
#include "settings/editor_links.h"
#include "settings/lists/list_files.h"
#include "settings/lists/user_lists.h"

#include <QSet>

namespace kvx::settings {
namespace {

using document::ControlFamily;
using document::elementCode;

bool isPickListField(const definitions::DefinitionStore& d, int row)
{
    return d.FieldKind[row].toUpper() == QStringLiteral("КОМБО") && d.ListName[row].isEmpty();
}

bool isCombo(const document::ElementHandle& h)
{
    return h.isControl() && h.family() == ControlFamily::Cm;
}

bool isBlankItem(const QString& trimmed)
{
    return trimmed.isEmpty() || trimmed == u"-";
}

} // namespace

void ЗаполнитьСпискиПоУмолчанию() {}

void СохранитьСписки(document::Document& doc)
{
    const definitions::DefinitionStore& d = doc.definitions();
    const document::SectionCopyTables& copies = doc.sectionCopies();
    const QString path = pickListFilePath(d.SchemaVersionCode);

    QStringList lines;
    // The set answers whether a line was written already; the list keeps the order, with the first
    // occurrence winning.
    QSet<QString> written;
    auto emitLine = [&](const QString& line) {
        if (!written.contains(line)) {
            written.insert(line);
            lines.append(line);
        }
    };

    QSet<int> rowsWritten;
    // The row indexes both the definitions and the document, so the smaller count is the limit.
    const int rows = std::min(d.fieldRowCount(), doc.fieldRowCount());
    for (int i = 0; i < rows; ++i) {
        if (!isPickListField(d, i))
            continue;
        const int s = d.НомерРаздела(d.SectionKey[i]);
        QList<int> withCombo;
        // An unknown section (negative `s`) never enters the loop, so the row counts as not shown
        // and its old lines survive the merge below.
        for (int c = 1; s >= 0 && c <= copies.copyCount(s); ++c)
            if (copies.added(s, c) && isCombo(doc.Элемент(elementCode(c, i))))
                withCombo.append(c);
        if (withCombo.isEmpty())
            continue;
        // Marked even if no line follows, so that a field whose items are all gone does not get
        // its old lines back from the file.
        rowsWritten.insert(i);
        const QStringList key{d.SectionKey[i], d.FieldId[i]};

        // Every copy was given the same items; copy 1's list, or the first copy's when copy 1
        // was deleted.
        document::ElementHandle listed = doc.Элемент(i);
        if (!isCombo(listed))
            listed = doc.Элемент(elementCode(withCombo.first(), i));
        QStringList known;
        for (const QString& item : listed.items()) {
            const QString t = frame::trimSpaces(item);
            known.append(t);
            if (!isBlankItem(t))
                emitLine(listFileLine(key, t));
        }
        // `known` is not extended here: when two copies hold the same new text, emitLine drops the
        // second. Texts are compared trimmed and with case.
        for (int c : std::as_const(withCombo)) {
            const QString t = frame::trimSpaces(doc.Элемент(elementCode(c, i)).text());
            if (!isBlankItem(t) && !known.contains(t))
                emitLine(listFileLine(key, t));
        }
    }

    // The remembered items of every field this project could not show stay in the file.
    const ListFileContent old = readListFile(path);
    // The old content is read before the write below replaces it. Lines that cannot be cut into
    // their fields are not carried over.
    if (old.state == ListFileContent::State::Good) {
        for (const QString& line : old.lines) {
            const std::optional<PickListLine> k = cutPickListLine(line);
            if (!k)
                continue;
            const int row = d.НомерЗакладки(k->field);
            // A field id these definitions lack keeps its line unchanged. For a known field the id
            // alone decides, and its old lines stay only if the field was not written above.
            if (row < 0 || !rowsWritten.contains(row))
                emitLine(line);
        }
    }

    writeListFile(path, pickListBackupPath(d.SchemaVersionCode), lines);
}

void СохранитьСписки()
{
    СохранитьСписки(document::document());
}

void ОткрытьСписки(document::Document& doc, bool oneSection, int section)
{
    const definitions::DefinitionStore& d = doc.definitions();
    const ListFileContent file = readListFile(pickListFilePath(d.SchemaVersionCode));
    switch (file.state) {
    case ListFileContent::State::Missing: ЗаполнитьСпискиПоУмолчанию(); return;
    case ListFileContent::State::Empty: return;
    case ListFileContent::State::BadHeader: showStatusText(BadListFileMessage); return;
    case ListFileContent::State::Good: break;
    }

    QList<document::FieldListItem> items;
    // Lines that cannot be cut are skipped. Ids unknown to these definitions go on as negative
    // numbers, and narrowing to one section is left to the call below.
    for (const QString& line : file.lines)
        if (const std::optional<PickListLine> k = cutPickListLine(line))
            items.append({d.НомерРаздела(k->section), d.НомерЗакладки(k->field), k->item});
    document::addPickListItems(doc, items, oneSection, section);
}

void ОткрытьСписки(bool oneSection, int section)
{
    ОткрытьСписки(document::document(), oneSection, section);
}

} // namespace kvx::settings
