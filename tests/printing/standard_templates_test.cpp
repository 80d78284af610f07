// The program's own templates: one per printable section of each family, every tag in them a
// field or column of the generation they are for, laid out as the paper form (heading, numbered
// ruled rows, the printed forms' own values, marks in boxes, the signature); their installing
// into the templates folder renews what an earlier release left there and leaves the user's
// files alone.

#include "printing/standard_templates.h"

#include "odf_fixture.h"
#include "printing/template_filling.h"
#include "printing/template_lookup.h"
#include "project/builtin_project_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>

using namespace kvx;
using kvx::test::S;

namespace {

// Just the tag check opens a project, through open(version); the other tests read the shipped
// files or install into a fresh folder and need no document.
class StandardTemplates : public test::ProjectTest {};

// The tag names of a template's text, trailing digits cut as the tag reader does.
QStringList tagsOf(const printing::OdfDocument& d)
{
    QStringList tags;
    // The name is matched lazily and the digits greedily, so the digits at the end fall outside
    // the capture: "<ТЛКадНомер2>" gives "ТЛКадНомер", while "Декларация2017а" inside brackets
    // would keep its digits. At least one character is captured, and a blank between the brackets
    // makes the text no tag.
    static const QRegularExpression tag(QStringLiteral("<([^<>\\s]+?)\\d*>"));
    // Page headers and footers live in the styles part, so a tag used there has to resolve as well
    // as one in the body.
    for (const platform::XmlDocument* part : {&d.content(), &d.styles()}) {
        auto it = tag.globalMatch(test::shownText(*part));
        while (it.hasNext())
            tags << it.next().captured(1);
    }
    return tags;
}

std::optional<printing::OdfDocument> shipped(const char* name)
{
    // A file that can't be opened and bytes that give no document both come back as nullopt, so
    // callers assert on the result before they dereference it.
    QFile file(printing::ShippedTemplateFolder + u'/' + S(name));
    return file.open(QIODevice::ReadOnly) ? printing::OdfDocument::fromBytes(file.readAll()) : std::nullopt;
}

QByteArray read(const QString& path)
{
    QFile f(path);
    // The marker makes a file that can't be opened differ from an empty one, and it shows up in
    // the message of a failed comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

} // namespace

TEST_F(StandardTemplates, LaidOutAsThePaperForm)
{
    struct Case {
        const char* name;
        // Cells of a row are joined by "|", so a "|" at the end stands for a further cell without
        // text. Each entry has to equal a whole line, not just part of one.
        QStringList shown;  // lines as a reader sees them, in this order
        QStringList absent; // tags whose values are printed by another
    } cases[] = {
        {"Титульный2017.ott",
         {S("ТЕХНИЧЕСКИЙ ПЛАН"), S("<ТитулВидОН>"), S("Общие сведения о кадастровых работах"),
          S("1. Технический план подготовлен в результате выполнения кадастровых работ в связи с:|"),
          S("<ТЛПодготовлен>|"), S("2. Кадастровый номер помещения (машино-места)|<ТЛКадНомер>"),
          S("3. Заказчик кадастровых работ:|"), S("<ЗакКР>|"), S("4. Сведения о кадастровом инженере|"),
          S("Фамилия, имя, отчество кадастрового инженера|<КИФИО>"),
          S("Почтовый адрес и адрес электронной почты кадастрового инженера:|"), S("<КИАдресПочта>|"),
          S("Дата завершения кадастровых работ|<КИДатаИсп>"),
          // The signature: name, the line to sign on, the date.
          S("<КИФИО>||||<КИДатаИсп>"),
          S("Фамилия, имя, отчество кадастрового инженера||||Дата завершения кадастровых работ")},
         {S("<КИФФам>"), S("<КИФИмя>"), S("<КИФОтч>"), S("<КИАдрес>"), S("<КИЭлАдрес>"), S("<КИВыбрать>"),
          S("<XMLЗаявление>"), S("<ТЛЗаказчикXML>")}},
        {"Титульный.ott", {S("ТЕХНИЧЕСКИЙ ПЛАН"), S("помещения"), S("Общие сведения о кадастровых работах")}, {}},
        // The guidance's heading where it agrees with the count.
        {"Исходные.ott",
         {S("Исходные данные"), S("1. Перечень документов, использованных при подготовке технического плана|"),
          S("Наименование документа|Реквизиты документа"), S("<ИДокНаим>|<ИДДРеквДокумента>"),
          S("2. Сведения о средствах измерений|")},
         {S("<ИДДРеквДокументаXML>")}},
        // Choices as marks in boxes, composed names, groups under a heading of their own.
        {"Декларация2017.ott",
         {S("1. Вид объекта недвижимости|"), S("Вид объекта недвижимости|<ДВидОбъектаОдин>|помещение"),
          S("<ДВидОбъектаДва>|машино-место"), S("Назначение помещения|<ДНазначПомЖилое>|жилое помещение"),
          S("<ДНазначПомНежилое>|нежилое помещение"), S("Муниципальное образование (тип и наименование)|<ДАдресМОВсе>"),
          S("4. Характеристики объекта недвижимости|"), S("4.1. Площадь и этаж|"),
          S("<ДРФДва>|субъект Российской Федерации: <ДСубъектРФИмя>")},
         {S("<ДВид>"), S("<ДНазначПом>"), S("<ДВидПом>"), S("<ДТипПом>"), S("<ДАдресМО>"), S("<ДАдресМОТип>"),
          S("<ДРФ>"), S("<ДРФИмя>")}},
        {"Акт2017.ott",
         {S("Заказчик кадастровых работ|<АктЗакПолный>"),
          S("Фамилия, имя, отчество кадастрового инженера|<АктКадИнжПолный>"),
          S("<АктКадИнжПолный>||||<АктКИДатаИсп>")},
         {S("<АктФЛФам>"), S("<АктКИИмя>"), S("<АктКИАдресПочтаЭлектр>")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<printing::OdfDocument> d = shipped(c.name);
        ASSERT_TRUE(d);
        const QStringList lines = test::shownText(d->content()).split(u'\n');
        qsizetype at = 0;
        for (const QString& line : c.shown) {
            // The search starts after the previous match, so a line that stands too early in the
            // form counts as not found, and a text listed twice needs two lines.
            const qsizetype found = lines.indexOf(line, at);
            EXPECT_GE(found, 0) << line.toStdString();
            at = std::max(at, found + 1);
        }
        // The closing bracket is part of what is sought, so "<ДВид>" is not found within
        // "<ДВидОбъектаОдин>", which the same form does hold.
        for (const QString& tag : c.absent)
            EXPECT_FALSE(lines.join(u'\n').contains(tag)) << tag.toStdString();
    }
}

TEST_F(StandardTemplates, TablesRuledWithTheirCaptionRowOnEveryPage)
{
    for (const char* name : {"Исходные2017.ott", "Акт2017.ott", "Титульный2017.ott"}) {
        SCOPED_TRACE(name);
        const std::optional<printing::OdfDocument> d = shipped(name);
        ASSERT_TRUE(d);
        const platform::XmlNode root = d->content().root();
        // Every cell of every table of the form is ruled, but those of the signature.
        QSet<QString> ruled;
        // Cells refer to their borders through a named style, so the names of styles with a solid
        // border are gathered first and each cell is then looked up among them. What counts is the
        // single border attribute; sides set one by one would not be seen here.
        for (const platform::XmlNode& style : root.descendantElements({S("style")}))
            if (!style.descendantElements({S("table-cell-properties")}).isEmpty()
                && style.descendantElements({S("table-cell-properties")})
                       .first()
                       .attributeByLocalName(S("border"))
                       .value_or(QString())
                       .contains(S("solid")))
                ruled << style.attributeByLocalName(S("name")).value_or(QString());
        for (const platform::XmlNode& table : root.descendantElements({S("table")})) {
            const QString tableName = table.attributeByLocalName(S("name")).value_or(QString());
            // Tables of marks are exempt along with the signature, and both skip the caption check
            // below too.
            if (tableName == u"Подпись" || tableName.startsWith(u"Отметки"))
                continue;
            for (const platform::XmlNode& cell : table.descendantElements({S("table-cell")}))
                EXPECT_TRUE(ruled.contains(cell.attributeByLocalName(S("style-name")).value_or(QString())))
                    << tableName.toStdString();
            // The header-rows element is what makes an ODF table repeat its caption on each page.
            // It is one block however many rows it holds, hence exactly one; tables under other
            // names need just the ruling.
            if (tableName.startsWith(u"Таблица"))
                EXPECT_EQ(table.descendantElements({S("table-header-rows")}).size(), 1) << tableName.toStdString();
        }
    }
}

TEST_F(StandardTemplates, EveryPrintableSectionHasOneWhoseTagsAllResolve)
{
    for (const int version : {6, 3}) {
        open(version);
        // The values are built from the open document, so they are made anew after each
        // open(version).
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
            // A template without tags would otherwise pass the loop below with nothing checked.
            EXPECT_FALSE(tags.isEmpty());
            // A tag has to name either a field or a table column. Filling prints an unknown tag as
            // empty text without failing, so a misspelt one is caught here rather than there.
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
    // This presumes a file system that tells letter case apart; on another, this name would find
    // the user's file.
    EXPECT_FALSE(QFile::exists(folder + S("/Титульный2017.ott")));
    QFile mine(folder + S("/титульный2017.ott"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "mine");
    // The user's file takes the place of the shipped one: of N templates N - 1 are written, and a
    // second copy in the other letter case would make N + 1.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(),
              QDir(printing::ShippedTemplateFolder).entryList(QDir::Files).size());
}

TEST_F(StandardTemplates, OnesLeftAsAnEarlierReleaseShippedThemAreRenewed)
{
    const QString folder = test::freshFolder(QStringLiteral("templates")) + S("/Шаблоны КВХ");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray earlier = "as shipped before", edited = "as shipped before, then edited";
    ASSERT_TRUE(test::writeFile(folder + S("/Титульный2017.ott"), earlier));
    ASSERT_TRUE(test::writeFile(folder + S("/акт2017.ott"), earlier));
    ASSERT_TRUE(test::writeFile(folder + S("/Исходные2017.ott"), edited));
    // Earlier bytes under another template's name are no earlier release of this one.
    ASSERT_TRUE(test::writeFile(folder + S("/Части2017.ott"), earlier));
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(earlier, QCryptographicHash::Sha256).toHex());
    const QString hashes = test::freshFolder(QStringLiteral("hashes")) + S("/hashes.txt");
    // Each line pairs a SHA-256 in lower-case hex with a template name. Части2017.ott is left out
    // on purpose: its bytes have a listed hash, but under other names.
    ASSERT_TRUE(test::writeFile(
        hashes, (S("# shipped\n") + hash + S(" Титульный2017.ott\n") + hash + S(" Акт2017.ott\n")).toUtf8()));
    printing::installStandardTemplates(folder, hashes);
    const QString ours = printing::ShippedTemplateFolder;
    EXPECT_EQ(read(folder + S("/Титульный2017.ott")), read(ours + S("/Титульный2017.ott")));
    // The name is matched whatever its letter case, and the new bytes go into the file under the
    // name it already has.
    EXPECT_EQ(read(folder + S("/акт2017.ott")), read(ours + S("/Акт2017.ott")));
    EXPECT_FALSE(QFile::exists(folder + S("/Акт2017.ott")));
    // The added words change the hash, so the file counts as the user's own.
    EXPECT_EQ(read(folder + S("/Исходные2017.ott")), edited);
    EXPECT_EQ(read(folder + S("/Части2017.ott")), earlier);

    // The program's own list holds every template it ships now.
    printing::installStandardTemplates(folder);
    EXPECT_EQ(read(folder + S("/Исходные2017.ott")), edited);
    const QString list = QString::fromUtf8(read(printing::ShippedTemplateHashes));
    // A changed or added template needs its own line in the list. Without it, a copy installed now
    // would look edited to a later release and never be renewed. Lines for earlier bytes have to
    // stay, as older copies are recognised by them.
    for (const QString& name : QDir(ours).entryList(QDir::Files)) {
        const QString h =
            QString::fromLatin1(QCryptographicHash::hash(read(ours + u'/' + name), QCryptographicHash::Sha256).toHex());
        EXPECT_TRUE(list.contains(h + u' ' + name)) << name.toStdString();
    }
}
