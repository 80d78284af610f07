/*
 * Builds an ordered list of paths where the template of a section copy may lie and returns the
 * first that exists as a file. findTemplate drives it: namedTemplate reads the copy's own field,
 * and only when that is empty does standardTemplateNames supply the names. The order of the
 * candidates is the order of preference, and each is tested by findFileIgnoringCase. When none
 * exists, the result still carries a path, with found left false.
 */
#include "printing/template_lookup.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

namespace kvx::printing {

using platform::Files;

namespace {

const QString DrawingSheetName = QStringLiteral("ЧертежА2");
const QString NewEditionSuffix = QStringLiteral("2017");

// Shared by standardTemplateNames and findTemplate, which must agree: the second takes name 1 as
// the one without the suffix because the first put the suffixed name before it.
bool triesNewEditionFirst(int schemaVersionCode)
{
    return schemaVersionCode == 6 || schemaVersionCode == 63;
}

// A Writer template standing in for a Word template of the same name.
QString writerTemplateFor(const QString& wordName)
{
    return Files::withoutExtension(wordName) + QStringLiteral(".ott");
}

// The extension a name takes: the application's (".ott"), or the kind given (".OTT").
QString extensionOf(PrintApplication application, const QString& kind)
{
    // A given kind is used in the letter case it comes in, which does no harm because files are
    // looked up ignoring case.
    return u'.' + (kind.isEmpty() ? templateExtension(application) : kind);
}

} // namespace

QString templateExtension(PrintApplication application)
{
    switch (application) {
    case PrintApplication::Word: return QStringLiteral("dot");
    case PrintApplication::Writer: return QStringLiteral("ott");
    case PrintApplication::Excel: break;
    }
    return QStringLiteral("xlt");
}

QString templateFieldId(const definitions::DefinitionStore& defs, int section)
{
    return QStringLiteral("ШБ") + defs.SectionTabCaptions.value(section);
}

QStringList standardTemplateNames(const definitions::DefinitionStore& defs, int section, PrintApplication application,
                                  const QString& kind)
{
    // Only Excel uses the common sheet name; for Word and Writer a drawing section keeps its key.
    const bool drawingSheet = application == PrintApplication::Excel && defs.SectionHasDrawing.value(section);
    const QString base = drawingSheet ? DrawingSheetName : defs.SectionKeys.value(section);
    const QString extension = extensionOf(application, kind);
    QStringList names;
    if (triesNewEditionFirst(defs.SchemaVersionCode))
        names << base + NewEditionSuffix + extension;
    names << base + extension;
    // The count is taken before the loop, which appends to the list it reads. The Writer names
    // come after all Word names: key "План" in version 6 gives "План2017.dot", "План.dot",
    // "План2017.ott", "План.ott".
    if (application == PrintApplication::Word)
        for (qsizetype i = 0, n = names.size(); i < n; ++i)
            names << writerTemplateFor(names[i]);
    return names;
}

QString findFileIgnoringCase(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile())
        return path;
    // Only the last part is compared ignoring case; the folder must exist as written. A missing
    // folder lists no files, so the result is empty. A match is returned in the spelling found on
    // disk.
    const QDir folder = info.dir();
    const QString wanted = info.fileName().toLower();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (name.toLower() == wanted)
            return folder.filePath(name);
    return {};
}

QString namedTemplate(document::Document& doc, int section, int copy)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    // A negative row means the definitions have no such field, and the section then uses its
    // standard template.
    const int row = defs.НомерЗакладки(templateFieldId(defs, section));
    if (row < 0)
        return {};
    const QString named =
        Files::fromStoredPath(frame::trimSpaces(doc.Элемент(document::elementCode(copy, row)).text()));
    return named.trimmed().isEmpty() ? QString() : named;
}

TemplateChoice findTemplate(document::Document& doc, int section, int copy, PrintApplication application,
                            const QString& templatesFolder, const QString& kind)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const QDir folder(templatesFolder);
    QStringList candidates;
    const QString named = namedTemplate(doc, section, copy);
    if (!named.isEmpty()) {
        // The extension is added only to a name without one: for Word "Мой" becomes "Мой.dot",
        // while "Мой.odt" stays as it is.
        const QString extension = Files::extension(named).isEmpty() ? extensionOf(application, kind) : QString();
        // A bare or relative name lies in the templates folder; a path of another machine (a
        // project made on Windows) is looked for there by its file name as well.
        QStringList paths{folder.filePath(named) + extension};
        // QDir::filePath leaves an absolute path unchanged, so a full path is tried where it
        // points first. "C:/Шаблоны/Мой.dot" is then also tried as "Мой.dot" in the templates
        // folder.
        if (Files::fileName(named) != named)
            paths << folder.filePath(Files::fileName(named)) + extension;
        for (const QString& path : paths) {
            candidates << path;
            // Here the Writer template directly follows its Word path, so it is preferred to a
            // Word template of that name in the templates folder.
            if (application == PrintApplication::Word)
                candidates << writerTemplateFor(path);
        }
    } else {
        for (const QString& name : standardTemplateNames(defs, section, application, kind))
            candidates << folder.filePath(name);
    }
    for (const QString& c : candidates)
        if (const QString found = findFileIgnoringCase(c); !found.isEmpty())
            return {found, true};
    // The name the user knows: the template of the command's own kind, without "2017".
    QString missing = candidates.first();
    // Both branches above add at least one candidate, so there is a first one to report. For a
    // named template it is the path as the user gave it, completed with folder and extension.
    if (named.isEmpty()) {
        const QStringList names = standardTemplateNames(defs, section, application, kind);
        missing = folder.filePath(names.value(triesNewEditionFirst(defs.SchemaVersionCode) ? 1 : 0));
    }
    return {missing, false};
}

} // namespace kvx::printing
