#pragma once
// Which document template prints a section copy. The copy's field "ШБ" + the section's short
// caption names it (a bare name lies in the templates folder, a name without an extension gets
// the kind's, a path that is not there is looked for in the templates folder by its name); an
// empty field means the standard template of the section: its key (for Excel
// and a drawing section "ЧертежА2"), first with "2017" in schema versions 6 and 63, then
// without. Files are found whatever the letter case of their names. Word takes a Writer
// template of the same name when there is no Word template, so the program's own templates
// (".ott") serve both.

#include <QString>
#include <QStringList>

namespace kvx::definitions {
class DefinitionStore;
}
namespace kvx::document {
class Document;
}

namespace kvx::printing {

enum class PrintApplication { Word, Writer, Excel };

// The template kind of an application, as a file extension: "dot", "ott" or "xlt".
QString templateExtension(PrintApplication application);

// "ШБ" followed by the section's short caption ("ШБПлан", "ШБИзмерения").
QString templateFieldId(const definitions::DefinitionStore& defs, int section);

// The standard template's file names in the order they are tried. `kind` is the extension they
// take, the application's (templateExtension) when empty.
QStringList standardTemplateNames(const definitions::DefinitionStore& defs, int section, PrintApplication application,
                                  const QString& kind = {});

// The template the copy's field "ШБ" + short caption names, trimmed, a Windows path with "/";
// empty for the standard template.
QString namedTemplate(document::Document& doc, int section, int copy);

// The path of an existing file whose name equals the path's last part ignoring case, the path
// itself when it exists as written; empty when there is none.
QString findFileIgnoringCase(const QString& path);

struct TemplateChoice {
    QString path; // the template found, or the file that was looked for
    bool found = false;
};

// The template of copy `copy` of section `section` in `templatesFolder`. A name without an
// extension takes `kind` ("OTT" as the drawing scale builds it), the application's when empty.
TemplateChoice findTemplate(document::Document& doc, int section, int copy, PrintApplication application,
                            const QString& templatesFolder, const QString& kind = {});

} // namespace kvx::printing
