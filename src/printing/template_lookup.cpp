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

bool triesNewEditionFirst(int schemaVersionCode)
{
    return schemaVersionCode == 6 || schemaVersionCode == 63;
}

// A Writer template standing in for a Word template of the same name.
QString writerTemplateFor(const QString& wordName)
{
    return Files::withoutExtension(wordName) + QStringLiteral(".ott");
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

QStringList standardTemplateNames(const definitions::DefinitionStore& defs, int section, PrintApplication application)
{
    const bool drawingSheet = application == PrintApplication::Excel && defs.SectionHasDrawing.value(section);
    const QString base = drawingSheet ? DrawingSheetName : defs.SectionKeys.value(section);
    const QString kind = u'.' + templateExtension(application);
    QStringList names;
    if (triesNewEditionFirst(defs.SchemaVersionCode))
        names << base + NewEditionSuffix + kind;
    names << base + kind;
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
    const QDir folder = info.dir();
    const QString wanted = info.fileName().toLower();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (name.toLower() == wanted)
            return folder.filePath(name);
    return {};
}

TemplateChoice findTemplate(document::Document& doc, int section, int copy, PrintApplication application,
                            const QString& templatesFolder)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const QDir folder(templatesFolder);
    QStringList candidates;
    const int row = defs.НомерЗакладки(templateFieldId(defs, section));
    const QString named =
        row < 0 ? QString()
                : Files::fromStoredPath(frame::trimSpaces(doc.Элемент(document::elementCode(copy, row)).text()));
    if (!named.trimmed().isEmpty()) {
        const QString kind = Files::extension(named).isEmpty() ? u'.' + templateExtension(application) : QString();
        // A bare or relative name lies in the templates folder; a path of another machine (a
        // project made on Windows) is looked for there by its file name as well.
        QStringList paths{folder.filePath(named) + kind};
        if (Files::fileName(named) != named)
            paths << folder.filePath(Files::fileName(named)) + kind;
        for (const QString& path : paths) {
            candidates << path;
            if (application == PrintApplication::Word)
                candidates << writerTemplateFor(path);
        }
    } else {
        for (const QString& name : standardTemplateNames(defs, section, application))
            candidates << folder.filePath(name);
    }
    for (const QString& c : candidates)
        if (const QString found = findFileIgnoringCase(c); !found.isEmpty())
            return {found, true};
    // The name the user knows: the template of the command's own kind, without "2017".
    QString missing = candidates.first();
    if (named.trimmed().isEmpty()) {
        const QStringList names = standardTemplateNames(defs, section, application);
        missing = folder.filePath(names.value(triesNewEditionFirst(defs.SchemaVersionCode) ? 1 : 0));
    }
    return {missing, false};
}

} // namespace kvx::printing
