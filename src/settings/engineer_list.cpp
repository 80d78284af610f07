/*
 * Keeps the engineer file, the combo's items and the entries behind them in step. Saving joins the
 * engineer fields into one line, writes the file with that line added and refills the combo from
 * it. Choosing an item splits the entry with the same index back into the same range of fields, so
 * items and entries have to come from one reading of the file.
 */
#include "settings/engineer_list.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/file_paths.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "settings/lists/list_files.h"

namespace kvx::settings {
namespace {

std::optional<QByteArray> readEngineerFile()
{
    return frame::SharedFileSystem().readBytes(engineerListFilePath());
}

int engineerComboCode(const definitions::DefinitionStore& d)
{
    return d.НомерЗакладки(QStringLiteral("КИВыбрать"));
}

} // namespace

EngineerRows engineerRows(const definitions::DefinitionStore& d)
{
    // Every generation other than 3 takes the second id as the end of the range.
    const QString lastId = d.activeGeneration() == 3 ? QStringLiteral("КИСРО") : QStringLiteral("КИОргКИАдрес");
    return {d.НомерЗакладки(QStringLiteral("КИФФам")), d.НомерЗакладки(lastId)};
}

QStringList& EngineerEntries()
{
    static QStringList entries;
    return entries;
}

void ЗаписатьКИВФайл(document::Document& doc)
{
    const definitions::DefinitionStore& d = doc.definitions();
    if (d.SchemaVersionCode == 2)
        return;
    const EngineerRows rows = engineerRows(d);
    if (!rows.valid())
        return;
    QStringList values;
    for (int r = rows.first; r <= rows.last; ++r) {
        const QString value = frame::trimSpaces(doc.Элемент(r).text());
        const bool mandatory = d.XmlMandatory.value(r) == u"1";
        // One unfilled mandatory field gives up the whole save before the file is touched.
        if (mandatory && (value.isEmpty() || value == u"-"))
            return;
        // Empty optional values are kept, since a value's position in the line is what ties it to
        // its field.
        values.append(value);
    }
    const QString line = engineerLine(values);
    if (line.isEmpty())
        return;
    // A file that cannot be read counts as empty, so the first engineer starts a new list. Without
    // a result or a successful write the combo is not rebuilt.
    const std::optional<QByteArray> written = engineerFileWith(readEngineerFile().value_or(QByteArray()), line);
    if (!written || !replaceFile(engineerListFilePath(), *written, true))
        return;
    ЗаполнитьСписокКИ(doc);
}

void ЗаписатьКИВФайл()
{
    ЗаписатьКИВФайл(document::document());
}

void ЗаполнитьСписокКИ(document::Document& doc)
{
    const definitions::DefinitionStore& d = doc.definitions();
    if (d.SchemaVersionCode == 2)
        return;
    QStringList& entries = EngineerEntries();
    // Cleared before the early returns: when the file cannot be read the combo keeps its items but
    // has no entries, and choosing one then changes no engineer field.
    entries.clear();
    const int code = engineerComboCode(d);
    const document::ElementHandle combo = code >= 0 ? doc.Элемент(code) : document::ElementHandle();
    if (combo.family() != document::ControlFamily::Cm)
        return;
    const std::optional<QByteArray> bytes = readEngineerFile();
    if (!bytes)
        return;
    // Emptied before the content is looked at, so a file without entries leaves an empty combo.
    if (!combo.items().isEmpty())
        combo.setItems({});
    EngineerList list = engineerListOf(*bytes);
    if (list.entries.isEmpty())
        return;
    entries = std::move(list.entries);
    combo.setItems(list.captions);
}

void ЗаполнитьСписокКИ()
{
    ЗаполнитьСписокКИ(document::document());
}

void FillEngineerFields(document::Document& doc, int index, const QString& caption)
{
    const definitions::DefinitionStore& d = doc.definitions();
    const int code = engineerComboCode(d);
    const platform::Answer answer = platform::prompts().question(
        QStringLiteral("Заполнить данные о кадастровом инженере \"") + caption + QStringLiteral("\"?"),
        platform::MessageButtons::YesNo);
    if (answer != platform::Answer::Yes) {
        if (code >= 0)
            doc.Элемент(code).setText(QString());
        return;
    }
    const QStringList& entries = EngineerEntries();
    const EngineerRows rows = engineerRows(d);
    if (index < 0 || index >= entries.size() || !rows.valid())
        return;
    const QStringList values = entries[index].split(u'\t');
    // Past the end value() gives an empty text: an entry of 5 values in a range of 7 fields fills
    // five and empties two. Surplus values are ignored.
    for (int r = rows.first; r <= rows.last; ++r)
        doc.Элемент(r).setText(values.value(r - rows.first));
}

} // namespace kvx::settings
