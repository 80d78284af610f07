#include "settings/engineer_list.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/file_paths.h"
#include "frame/stored_text.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "settings/list_files.h"

namespace kvx::settings {
namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString LineBreakMark = QStringLiteral("<ENTER>");

// Every form of line break, so that a value typed on any system stays on its line (the
// line-break half of EncodeStoredText: this file doubles no quotes).
QString markLineBreaks(QString text)
{
    text.replace(CrLf, LineBreakMark);
    text.replace(u'\r', LineBreakMark);
    text.replace(u'\n', LineBreakMark);
    return text;
}

std::optional<QString> readEngineerFile()
{
    const std::optional<QByteArray> bytes = frame::SharedFileSystem().readBytes(engineerListFilePath());
    if (!bytes)
        return std::nullopt;
    return platform::TextCodec::decode(*bytes);
}

int engineerComboCode(const definitions::DefinitionStore& d)
{
    return d.НомерЗакладки(QStringLiteral("КИВыбрать"));
}

} // namespace

EngineerRows engineerRows(const definitions::DefinitionStore& d)
{
    const QString lastId = d.activeGeneration() == 3 ? QStringLiteral("КИСРО") : QStringLiteral("КИОргКИАдрес");
    return {d.НомерЗакладки(QStringLiteral("КИФФам")), d.НомерЗакладки(lastId)};
}

QStringList& EngineerEntries()
{
    static QStringList entries;
    return entries;
}

QString engineerCaption(const QString& entry)
{
    const QStringList f = entry.split(u'\t');
    if (f.size() < 2)
        return {};
    QString caption = f[0] + u' ' + f[1];
    if (f.size() >= 3)
        caption = frame::trimSpaces(caption + u' ' + f[2]);
    if (f.size() >= 4 && !f[3].isEmpty() && f[3] != u"-")
        caption += QStringLiteral(" (") + f[3] + u')';
    return caption;
}

void ЗаписатьКИВФайл(document::Document& doc)
{
    const definitions::DefinitionStore& d = doc.definitions();
    if (d.SchemaVersionCode == 2)
        return;
    const EngineerRows rows = engineerRows(d);
    if (!rows.valid())
        return;
    QString line;
    for (int r = rows.first; r <= rows.last; ++r) {
        const QString value = frame::trimSpaces(doc.Элемент(r).text());
        const bool mandatory = d.XmlMandatory.value(r) == u"1";
        if (mandatory && (value.isEmpty() || value == u"-"))
            return;
        if (!line.isEmpty())
            line += u'\t';
        line += value;
    }
    line = frame::CleanCellText(line, false);
    if (QString(line).remove(u'\t').isEmpty())
        return;
    line = markLineBreaks(line);

    const QString content = readEngineerFile().value_or(QString());
    if (!content.isEmpty() && content.split(CrLf).contains(line))
        return;
    const QString written = content.isEmpty() ? line : line + CrLf + content;
    if (!replaceFile(engineerListFilePath(), platform::TextCodec::encode(written), true))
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
    entries.clear();
    const int code = engineerComboCode(d);
    const document::ElementHandle combo = code >= 0 ? doc.Элемент(code) : document::ElementHandle();
    if (combo.family() != document::ControlFamily::Cm)
        return;
    std::optional<QString> content = readEngineerFile();
    if (!content)
        return;
    if (!combo.items().isEmpty())
        combo.setItems({});
    const QString cleaned = frame::CleanCellText(*content, false);
    if (cleaned.isEmpty())
        return;
    QStringList captions;
    for (const QString& piece : cleaned.split(CrLf)) {
        const QString entry = frame::DecodeStoredField(piece);
        if (frame::CleanCellText(entry, false).remove(u'\t').remove(CrLf).isEmpty())
            continue;
        const QString caption = engineerCaption(entry);
        if (caption.isEmpty())
            continue;
        captions.append(caption);
        entries.append(entry);
    }
    combo.setItems(captions);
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
    for (int r = rows.first; r <= rows.last; ++r)
        doc.Элемент(r).setText(values.value(r - rows.first));
}

} // namespace kvx::settings
