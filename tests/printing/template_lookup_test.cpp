// Which template prints a copy: the copy's "ШБ" field, else the standard names by schema
// version and application, found in any letter case.

#include "printing/template_lookup.h"

#include "odf_fixture.h"
#include "project/builtin_project_fixture.h"
#include "support/office_files.h"
#include "support/test_env.h"

#include <QDir>

using namespace kvx;
using kvx::test::S;
using printing::PrintApplication;

namespace {

class Lookup : public test::ProjectTest {
protected:
    QString folder;

    void SetUp() override { folder = test::freshFolder(QStringLiteral("templates")); }

    // The template found, as a name in the folder (or the path itself outside it), "-" + name when
    // none was found.
    QString find(int version, const char* section, PrintApplication app, QStringList files, const QString& field = {},
                 int copy = 1)
    {
        open(version);
        const int s = defs().НомерРаздела(S(section));
        if (copy > 1)
            addCopy(S(section), copy);
        for (const QString& f : files)
            EXPECT_TRUE(test::writeFile(QDir(folder).filePath(f), "x"));
        const QString id = printing::templateFieldId(defs(), s);
        if (!field.isNull())
            set(id, field, copy);
        const printing::TemplateChoice c = printing::findTemplate(doc(), s, copy, app, folder);
        for (const QString& f : QDir(folder).entryList(QDir::Files))
            QFile::remove(QDir(folder).filePath(f));
        const QString shown = c.path.startsWith(folder + u'/') ? c.path.mid(folder.size() + 1) : c.path;
        return c.found ? shown : u'-' + shown;
    }
};

TEST_F(Lookup, StandardNamesByVersionAndApplication)
{
    struct Case {
        int version;
        const char* section;
        PrintApplication app;
        QStringList files;
        const char* found;
    } cases[] = {
        {6, "Титульный", PrintApplication::Word, {S("Титульный2017.dot"), S("Титульный.dot")}, "Титульный2017.dot"},
        {6, "Титульный", PrintApplication::Word, {S("Титульный.dot"), S("Титульный2017.ott")}, "Титульный.dot"},
        // Word takes the Writer template of the name when it has none of its own, in any case.
        {6, "Титульный", PrintApplication::Word, {S("титульный2017.OTT")}, "титульный2017.OTT"},
        {63, "Титульный", PrintApplication::Writer, {S("Титульный2017.ott"), S("Титульный.ott")}, "Титульный2017.ott"},
        {3, "Титульный", PrintApplication::Word, {S("Титульный2017.dot"), S("Титульный.dot")}, "Титульный.dot"},
        {2, "Характеристики", PrintApplication::Writer, {S("Характеристики2017.ott")}, "-Характеристики.ott"},
        // Nothing there: the name of the command's own kind, without "2017".
        {6, "Титульный", PrintApplication::Word, {}, "-Титульный.dot"},
        {6, "Титульный", PrintApplication::Writer, {S("Титульный2017.dot")}, "-Титульный.ott"},
        // Excel: the drawing sheet for the drawing sections, the key for the others.
        {6, "План", PrintApplication::Excel, {S("ЧертежА2.xlt"), S("ЧертежА22017.xlt")}, "ЧертежА22017.xlt"},
        {6, "Построения", PrintApplication::Excel, {S("ЧертежА2.xlt")}, "ЧертежА2.xlt"},
        {3, "План", PrintApplication::Excel, {S("ЧертежА22017.xlt")}, "-ЧертежА2.xlt"},
        {6, "Характеристики", PrintApplication::Excel, {S("ЧертежА2.xlt")}, "-Характеристики.xlt"},
        // The section key, not the short caption, names the standard template.
        {6, "ИзмеренияРасчеты", PrintApplication::Writer, {S("ИзмеренияРасчеты2017.ott")}, "ИзмеренияРасчеты2017.ott"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(c.version, c.section, c.app, c.files), S(c.found)) << c.version << " " << c.section;
}

TEST_F(Lookup, TheCopysTemplateField)
{
    // The field of a section is "ШБ" and its short caption.
    open(6);
    EXPECT_EQ(printing::templateFieldId(defs(), defs().НомерРаздела(S("ИзмеренияРасчеты"))), S("ШБИзмерения"));
    EXPECT_GE(defs().НомерЗакладки(S("ШБИзмерения")), 0);

    const QString outside = test::freshFolder() + S("/Мой шаблон.ott");
    ASSERT_TRUE(test::writeFile(outside, "x"));
    struct Case {
        QString field;
        PrintApplication app;
        QStringList files;
        QString found;
    } cases[] = {
        {S("Мой"), PrintApplication::Writer, {S("Мой.ott"), S("Титульный2017.ott")}, S("Мой.ott")},
        {S("  Мой.DOT "), PrintApplication::Word, {S("мой.dot")}, S("мой.dot")},
        {S("Мой"), PrintApplication::Word, {S("Мой.ott")}, S("Мой.ott")},
        {S("Мой.xlt"), PrintApplication::Word, {}, S("-Мой.xlt")},
        {S("Мой"), PrintApplication::Excel, {S("Мой.ott")}, S("-Мой.xlt")},
        {outside, PrintApplication::Writer, {}, outside},
        // A path of another machine: looked for by its file name in the templates folder too.
        {S("подпапка\\Мой.ott"), PrintApplication::Writer, {}, S("-подпапка/Мой.ott")},
        {S("C:\\Program Files\\Шаблоны КВХ\\Мой"), PrintApplication::Word, {S("Мой.dot")}, S("Мой.dot")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find(6, "Титульный", c.app, c.files, c.field), c.found) << c.field.toStdString();
    // The field of the copy printed.
    EXPECT_EQ(find(6, "Характеристики", PrintApplication::Writer, {S("Второй.ott"), S("Характеристики2017.ott")},
                   S("Второй"), 2),
              S("Второй.ott"));
}

} // namespace
