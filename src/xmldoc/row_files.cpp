// The columns of a table row that refer to files or hold a nested record: the document
// tables' file columns, the file columns of the "dVibrat..." lists and the position records.

#include "definitions/attachment_types.h"
#include "document/section_keys.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "xmldoc/findings.h"
#include "xmldoc/ordered_writer.h"
#include "xmldoc/row_writer_p.h"
#include "xmldoc/xml_nodes.h"

namespace kvx::xmldoc::detail {

using platform::Files;
using platform::XmlDocument;
using platform::XmlNode;

namespace {

// «Некорректно заполнена таблица "T" в разделе "S". » and the like start every finding.
QString incorrect(const RowWriting& w)
{
    // The two openings go with the severity: this one with errors, possiblyIncorrect with
    // warnings.
    return QStringLiteral("Некорректно заполнена ") + w.tablePlace() + QStringLiteral(". ");
}
QString possiblyIncorrect(const RowWriting& w)
{
    return QStringLiteral("Возможно, некорректно заполнена ") + w.tablePlace() + QStringLiteral(". ");
}
// «Значение "V" поля "C" в строке N»
QString valueOfColumn(const RowWriting& w, qint32 k, const QString& v)
{
    return QStringLiteral("Значение ") + quoted(v) + QStringLiteral(" поля ") + quoted(w.columnCaption(k))
           + QStringLiteral(" в строке ") + QString::number(w.j);
}

// Both endings stop before the last word, because the caller adds it in the singular or the plural
// to suit the formats named. This one goes with recommendations, recorded as warnings, the next
// with the schema, recorded as errors.
const QString NotAsRecommended =
    QStringLiteral(" не соответствует данным рекомендациям, так как формат файла не соответствует ");
const QString NotAsSchema = QStringLiteral(" не соответствует XML-схеме, так как формат файла не соответствует ");

// The comparison of the package path rule: f is fine when it already is the path from the
// package root.
void checkPackagePath(const RowWriting& w, qint32 k, const QString& f)
{
    const QString expected = (w.values.PackageFolderPrefix + Files::fileName(f)).toLower();
    if (QString(f).toLower().replace(u'/', u'\\') == expected)
        return;
    recordFinding(
        possiblyIncorrect(w)
            + QStringLiteral("При выгрузке электронного документа рекомендуется заменять полные пути к файлам на "
                             "пути, построенные от корневой папки ZIP-архива. ")
            + valueOfColumn(w, k, f)
            + QStringLiteral(" не соответствует данным рекомендациям. При необходимости установите галочку "
                             "\"Заменять в электронном документе полные пути к прилагающимся файлам на пути, "
                             "построенные от корневой папки ZIP-архива\" в разделе \"Содержание\""),
        true);
}

// The package path rule: the path to write for a file reference.
QString packagePath(const RowWriting& w, qint32 k, const QString& f)
{
    // A replaced path needs no check, as it is built by the same rule. A path that is kept is
    // returned unchanged even when the check has recorded a warning.
    if (w.values.ReplaceFullPaths)
        return w.values.PackageFolderPrefix + Files::fileName(f);
    checkPackagePath(w, k, f);
    return f;
}

// The format rule of kind 0, by the section being exported.
void sectionFormatFinding(const RowWriting& w, qint32 k, const QString& f)
{
    // The plan is asked about first, so its jpg advice wins even where the section also counts as
    // one with a drawing. A section number missing from SectionHasDrawing falls to the text
    // sections and their pdf advice.
    const QString key = w.values.ExportSectionKey;
    QString text;
    if (key == document::sections::Plan) {
        text =
            QStringLiteral("При выгрузке электронного документа рекомендуется прикладывать файлы изображений в разделе "
                           "\"План\" в формате jpg. ")
            + valueOfColumn(w, k, f) + NotAsRecommended + QStringLiteral("указанному");
    } else if (w.defs.SectionHasDrawing.value(w.defs.НомерРаздела(key), false)) {
        text = QStringLiteral("При выгрузке электронного документа рекомендуется прикладывать файлы изображений в "
                              "графических разделах в форматах jpg, dwg, tiff (tif), pdf. ")
               + valueOfColumn(w, k, f) + NotAsRecommended + QStringLiteral("указанным");
    } else {
        text = QStringLiteral("При выгрузке электронного документа рекомендуется прикладывать файлы изображений в "
                              "текстовых разделах в формате pdf. ")
               + valueOfColumn(w, k, f) + NotAsRecommended + QStringLiteral("указанному");
    }
    recordFinding(possiblyIncorrect(w) + text, true);
}

bool allowed(const RowWriting& w, const QString& f, int kind)
{
    return definitions::IsAttachmentTypeAllowed(f, kind, w.values.ExportSectionKey, w.defs);
}

} // namespace

// Fills one attribute, Name or URL, of the images under the row's Images element from a list
// parted by "|"; items that are empty or "-" are skipped. The path and format rules apply to Name
// alone, and a URL is written merely trimmed. readDocumentFiles is the reverse.
void writeDocumentFiles(const RowWriting& w, qint32 k, const QString& v, bool nameColumn)
{
    const QString attribute = nameColumn ? QStringLiteral("Name") : QStringLiteral("URL");
    const QString other = nameColumn ? QStringLiteral("URL") : QStringLiteral("Name");
    const XmlNode row = w.rowElement();
    // Rows other than Person and Organization find Images by place, as the eleventh child element,
    // so the order of the row's children matters here. A shorter row gives a null node, and no
    // image is written.
    XmlNode images = w.nod == u"Person" || w.nod == u"Organization"
                         ? FindElementByPath(row, w.stroka + QStringLiteral("/Document/Images"), 0)
                         : row.childElements().value(10);
    // The template's bare image: filled in place, else copied for each file.
    auto onlyBareImage = [&] {
        const QList<XmlNode> children = images.children();
        return children.size() <= 1 && (children.isEmpty() || !children.first().hasAttributes());
    };
    // Only the Name column removes an empty Images element, and only while its image is bare; an
    // image that already has an attribute stays.
    if (v.isEmpty() || v == u"-") {
        if (nameColumn && !images.isNull() && onlyBareImage())
            w.remove(images);
        return;
    }
    for (const QString& item : v.split(u'|')) {
        QString f = frame::trimSpaces(item);
        if (f.isEmpty() || f == u"-")
            continue;
        if (nameColumn) {
            // The path is settled before the format check, so that a format finding quotes the
            // value that will be written.
            f = packagePath(w, k, f);
            // Under schema version code 2 a wrong format is a warning worded by section; under the
            // others it is an error that demands pdf.
            if (w.defs.SchemaVersionCode != 2) {
                if (!allowed(w, f, 1))
                    recordFinding(
                        incorrect(w)
                            + QStringLiteral("При выгрузке электронного документа необходимо прикладывать файлы "
                                             "изображений в формате pdf. ")
                            + valueOfColumn(w, k, f) + NotAsSchema + QStringLiteral("указанному"),
                        false);
            } else if (!allowed(w, f, 0)) {
                sectionFormatFinding(w, k, f);
            }
        }
        // Asked only here, so that a row without Images still gets its findings.
        if (images.isNull())
            continue;
        XmlNode first = images.children().value(0);
        // Bareness is asked anew for each file. For "a.pdf|b.pdf" the copy flag is false for
        // a.pdf, whose image then has an attribute, so it is true for b.pdf.
        EditNode(first, f, !onlyBareImage(), attribute);
        XmlNode last = images.children().value(images.children().size() - 1);
        EditNode(last, QString(), false, other);
    }
}

QString fileReference(const RowWriting& w, qint32 k, const QString& value)
{
    const QString v = packagePath(w, k, value);
    const QString list = w.defs.ColumnListName.value(k);
    // Any other list is of kind 0, whose mismatch is a warning worded by section; the named kinds
    // record errors. For kinds 1 and 5 the format in the message comes from the list name itself:
    // dVibratJPG loses dVibrat and becomes jpg, so renaming a list would change the message.
    const int kind = list == u"dVibratPDF"        ? 1
                     : list == u"dVibratJPG"      ? 5
                     : list == u"dVibratPXZ"      ? 6
                     : list == u"dVibratpxzAnd3D" ? 7
                                                  : 0;
    if (allowed(w, v, kind))
        return v;
    const QString intro =
        QStringLiteral("При выгрузке электронного документа в данном разделе необходимо прикладывать ");
    if (kind == 6)
        recordFinding(incorrect(w) + intro + QStringLiteral("файлы в форматах pdf, xml или zip. ")
                          + valueOfColumn(w, k, v) + NotAsSchema + QStringLiteral("указанным"),
                      false);
    else if (kind == 7)
        recordFinding(incorrect(w) + intro + QStringLiteral("файлы в форматах pdf, xml, zip, dxf, rvt, pln или skp. ")
                          + valueOfColumn(w, k, v) + NotAsSchema + QStringLiteral("указанным"),
                      false);
    else if (kind == 1 || kind == 5)
        recordFinding(incorrect(w) + intro + QStringLiteral("файлы изображений в формате ")
                          + QString(list).remove(QStringLiteral("dVibrat")).toLower() + QStringLiteral(". ")
                          + valueOfColumn(w, k, v) + NotAsSchema + QStringLiteral("указанному"),
                      false);
    else
        sectionFormatFinding(w, k, v);
    // The path is returned whatever was found: a wrong format is reported but does not keep the
    // reference out.
    return v;
}

void writePositionRecord(const RowWriting& w, qint32 k, XmlNode target, const QString& v)
{
    bool copied = false;
    // The ENTER markers become line breaks before parsing, since a parser would take them for
    // start tags without an end and reject the record.
    XmlDocument record = XmlDocument::parse(QString(v).replace(QStringLiteral("<ENTER>"), QStringLiteral("\r\n")));
    if (!record.isNull() && !target.isNull()) {
        if (const XmlNode flag = record.node().selectFirst(QStringLiteral("//PositionInObject/XMLTextNode"))) {
            // The flag chooses the part that goes: true removes Levels and keeps Position, false
            // removes Position. RestorePositionFlag sets it by the matching rule on reading.
            const QString part =
                frame::TextToBool(flag.text().toLower()) ? QStringLiteral("Levels") : QStringLiteral("Position");
            if (XmlNode gone = record.node().selectFirst(QStringLiteral("//PositionInObject/") + part))
                gone.remove();
        }
        // Runs after the unused part is gone, so plans inside that part are neither rewritten nor
        // reported.
        for (XmlNode plan : record.select(QStringLiteral("//Plan"))) {
            const QString name = frame::trimSpaces(GetAttributeValue(plan, QStringLiteral("@Name"), 0));
            if (name.isEmpty())
                continue;
            if (w.values.ReplaceFullPaths)
                EditNode(plan, w.values.PackageFolderPrefix + Files::fileName(name), false, QStringLiteral("Name"));
            else
                checkPackagePath(w, k, name);
        }
        // The record's document element, also after an XML declaration or a comment.
        for (const XmlNode& child : record.root().childElements()) {
            target.appendCopy(child);
            copied = true;
        }
    }
    if (copied)
        return;
    // Reached when the text does not parse, the target is null or the record has no child
    // elements. A required structure gives an error and leaves the target in the row; otherwise
    // the target is removed without a finding.
    if (w.values.ColumnXmlDescriptors.StructureRequired.value(k) == u"1")
        recordFinding(incorrect(w) + QStringLiteral("Некорректная структура в поле ") + quoted(w.columnCaption(k))
                          + QStringLiteral(" в строке ") + QString::number(w.j)
                          + QStringLiteral(". Сведения не выгружены в электронный документ"),
                      false);
    else
        w.remove(target);
}

QString readDocumentFiles(const XmlNode& images, bool nameColumn, const RowReading& reading)
{
    const QString attribute = nameColumn ? QStringLiteral("Name") : QStringLiteral("URL");
    QStringList items;
    for (const XmlNode& image : images.childElements()) {
        const std::optional<QString> v = image.attribute(attribute);
        if (!v)
            continue;
        // Marked before the blank check, so that an empty attribute does not count as something no
        // field took.
        if (reading.marks)
            reading.marks->attribute(image, attribute);
        const QString item = frame::trimSpaces(*v);
        if (item.isEmpty())
            continue;
        items << (nameColumn ? FileOfPackagePath(item, reading.documentFolder) : item);
        if (nameColumn && reading.file)
            reading.file(items.last());
    }
    return items.join(u'|');
}

QString readPositionRecord(const XmlNode& element, const RowReading& reading)
{
    // ungraft needs marks to write to; without the caller's they go into this one and are
    // discarded.
    ReadMarks unused;
    XmlDocument record = ungraft(element, element.name(), {}, reading.marks ? *reading.marks : unused);
    XmlNode root = record.root();
    RestorePositionFlag(root);
    for (XmlNode plan : record.select(QStringLiteral("//Plan[@Name]"))) {
        const QString file =
            FileOfPackagePath(plan.attribute(QStringLiteral("Name")).value_or(QString()), reading.documentFolder);
        // The name is changed in the copy ungraft made, so the document being read keeps its own
        // path.
        plan.setAttribute(QStringLiteral("Name"), file);
        if (reading.file && !file.isEmpty())
            reading.file(file);
    }
    return root.toString();
}

} // namespace kvx::xmldoc::detail

namespace kvx::xmldoc {

using platform::Files;
using platform::XmlNode;

void RestorePositionFlag(XmlNode position)
{
    // A flag that is already there is kept whatever it says, so a second call changes nothing.
    if (position.isNull() || !position.firstChildElement(QStringLiteral("XMLTextNode")).isNull())
        return;
    // The record's check box: no floors, the position alone; floors, the levels.
    const bool levels = !position.firstChildElement(QStringLiteral("Levels")).isNull()
                        || !position.firstChildElement(QStringLiteral("Level")).isNull();
    PrependElement(position, QStringLiteral("XMLTextNode"), levels ? QStringLiteral("Нет") : QStringLiteral("Да"));
}

QString FileOfPackagePath(const QString& name, const QString& documentFolder)
{
    const QString n = frame::trimSpaces(name);
    // Full paths are told by form alone: a leading slash or backslash, or a letter and a colon as
    // in C:\a.pdf. These, an empty name and an empty folder give the trimmed name back.
    const bool full = n.startsWith(u'/') || n.startsWith(u'\\') || (n.size() >= 2 && n[1] == u':' && n[0].isLetter());
    if (n.isEmpty() || full || documentFolder.isEmpty())
        return n;
    QString relative = Files::fromStoredPath(n);
    // The loop knows the step only with a forward slash, so it works on the result of
    // fromStoredPath. A relative ././a.pdf loses both steps and is joined to the folder as a.pdf.
    while (relative.startsWith(QLatin1String("./")))
        relative.remove(0, 2);
    return Files::join(documentFolder, relative);
}

} // namespace kvx::xmldoc
