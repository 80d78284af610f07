// The program's own templates: one per printable section of each family, every tag in them a
// field or column of the generation they are for, and their installing into the templates
// folder leaves the user's files alone.

#include "printing/standard_templates.h"

#include "odf_fixture.h"
#include "printing/template_filling.h"
#include "printing/template_lookup.h"
#include "project/builtin_project_fixture.h"

#include <QDir>
#include <QRegularExpression>

using namespace kvx;
using kvx::test::S;

namespace {

class StandardTemplates : public test::ProjectTest {};

// The tag names of a template's text, trailing digits cut as the tag reader does.
QStringList tagsOf(const printing::OdfDocument& d)
{
    QStringList tags;
    static const QRegularExpression tag(QStringLiteral("<([^<>\\s]+?)\\d*>"));
    for (const platform::XmlDocument* part : {&d.content(), &d.styles()}) {
        auto it = tag.globalMatch(test::shownText(*part));
        while (it.hasNext())
            tags << it.next().captured(1);
    }
    return tags;
}

} // namespace

TEST_F(StandardTemplates, EveryPrintableSectionHasOneWhoseTagsAllResolve)
{
    for (const int version : {6, 3}) {
        open(version);
        printing::TemplateValues values(doc());
        for (int s = 0; s < defs().sectionCount(); ++s) {
            if (defs().SectionKeys[s] == u"Содержание")
                continue;
            const QString name = printing::standardTemplateNames(defs(), s, printing::PrintApplication::Writer).first();
            SCOPED_TRACE(name.toStdString());
            QFile file(printing::ShippedTemplateFolder + u'/' + name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const std::optional<printing::OdfDocument> d = printing::OdfDocument::fromBytes(file.readAll());
            ASSERT_TRUE(d);
            const QStringList tags = tagsOf(*d);
            EXPECT_FALSE(tags.isEmpty());
            for (const QString& t : tags)
                EXPECT_TRUE(defs().НомерЗакладки(t) >= 0 || values.columnRow(t) >= 0) << t.toStdString();
        }
    }
    // The drawing sections' templates of Word and the drawing sheet of Excel.
    for (const char* name : {"План2017.dot", "Построения2017.dot", "План.dot", "ЧертежА2.xlt"})
        EXPECT_TRUE(QFile::exists(printing::ShippedTemplateFolder + u'/' + S(name))) << name;
}

TEST_F(StandardTemplates, InstalledWhereMissingInAnyLetterCase)
{
    const QString folder = test::freshFolder(QStringLiteral("templates")) + S("/Шаблоны КВХ");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(test::writeFile(folder + S("/титульный2017.ott"), "mine"));
    printing::installStandardTemplates(folder);
    EXPECT_TRUE(QFile::exists(folder + S("/Характеристики2017.ott")));
    EXPECT_FALSE(QFile::exists(folder + S("/Титульный2017.ott")));
    QFile mine(folder + S("/титульный2017.ott"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "mine");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(),
              QDir(printing::ShippedTemplateFolder).entryList(QDir::Files).size());
}
