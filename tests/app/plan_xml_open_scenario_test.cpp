// A technical plan opened from its XML document in the started program, as a user does it:
// Ctrl+O, the ".xml" file, the pages of the plan, then Ctrl+S asking where to save it.
#include "program_fixture.h"

#include "mainwindow/project_link.h"
#include "platform/files.h"
#include "project/project_file.h"
#include "xmlexport/export_projects.h"
#include "xmlexport/xml_export.h"

#include <QLineEdit>

using namespace kvx;
using platform::Answer;

namespace {

class PlanXmlOpenScenario : public test::ProgramTest {
protected:
    // The document another project of the program wrote: an existing flat.
    static QString planDocument()
    {
        definitions::DefinitionStore defs;
        defs.LoadDefinitionTables();
        document::Document other(defs);
        test::ProjectFiller fill(other);
        fill.open(6);
        fill.version06Title();
        fill.set(QStringLiteral("ТЛКадНомер"), QStringLiteral("65:01:0601001:300"));
        fill.version06Flat(1);
        const xmlexport::ExportOutcome o =
            xmlexport::ExportElectronicDocument(other, xmlexport::ExportKind::Plan, 1, {});
        EXPECT_TRUE(o.written) << o.failure.toStdString();
        const QString path = test::freshFolder(QStringLiteral("received")) + QStringLiteral("/Квартира 5.xml");
        EXPECT_TRUE(platform::Files().moveFile(o.path, path));
        return path;
    }

    // The plan of planDocument() is open from `xml`: said so, its pages shown, the caption
    // marking it modified under the name the save will offer.
    void expectThePlanOpened(const QString& xml)
    {
        QApplication::processEvents();
        EXPECT_EQ(test::prompts().pending(), 0u);
        const QStringList said = test::prompts().texts();
        ASSERT_FALSE(said.isEmpty());
        EXPECT_TRUE(said.last().startsWith(QStringLiteral("Технический план открыт из XML-файла")))
            << said.join(u'\n').toStdString();
        EXPECT_GE(window->pages().tabIndexOf(QStringLiteral("Характеристики"), 1), 0);
        showSection("Титульный");
        const auto* family = qobject_cast<QLineEdit*>(doc().widget(row("КИФФам"), 0));
        ASSERT_NE(family, nullptr);
        EXPECT_EQ(family->text(), QStringLiteral("Иванов"));
        EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("65_01_0601001_300* - ")))
            << window->windowTitle().toStdString();
        EXPECT_EQ(doc().Элемент(row("XMLПутьКФайлу")).text(), xml);
    }
};

TEST_F(PlanXmlOpenScenario, CtrlOOpensThePlanAndCtrlSAsksWhereToSaveIt)
{
    const QString xml = planDocument();
    start();
    doc().setModified(false);
    test::prompts().answerOpenFiles({xml});
    test::prompts().answer(Answer::Ok); // the plan is open
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    expectThePlanOpened(xml);

    const QString saved = test::freshFolder(QStringLiteral("saved")) + QStringLiteral("/Квартира 5.kvx");
    test::prompts().clear();
    test::prompts().answerSaveFile(saved);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_EQ(test::prompts().shown()[0].kind, platform::PromptKind::SaveFile);
    EXPECT_EQ(test::prompts().shown()[0].file.fileName, QStringLiteral("65_01_0601001_300"));
    EXPECT_EQ(test::prompts().shown()[0].file.startFolder, platform::Files::parentFolder(xml));
    EXPECT_TRUE(platform::Files().fileExists(saved));
    EXPECT_FALSE(doc().modified());
    EXPECT_FALSE(project::projectFileState().askForFileName);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Квартира 5 - ")))
        << window->windowTitle().toStdString();

    // From now on Ctrl+S saves to that file.
    doc().setModified(true);
    test::prompts().clear();
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(test::prompts().shown().empty());
    EXPECT_FALSE(doc().modified());
}

// "kvx План.xml" opens the plan as Ctrl+O opens that file: the pages of the plan, its name
// offered for the save, no refusal of the extension.
TEST_F(PlanXmlOpenScenario, ThePlansXmlNamedOnTheCommandLineOpensAsCtrlOOpensIt)
{
    const QString xml = planDocument();
    test::prompts().answer(Answer::Ok); // the plan is open
    start(xml);
    expectThePlanOpened(xml);
    EXPECT_TRUE(project::projectFileState().askForFileName);
}

// Each refusal of the parser, reached by Ctrl+O, says why in Russian.
TEST_F(PlanXmlOpenScenario, CtrlOSaysInRussianWhyAFileIsNoXml)
{
    start();
    doc().setModified(false);
    const QString folder = test::freshFolder(QStringLiteral("refused"));
    const struct {
        QByteArray bytes;
        const char* why;
    } cases[] = {
        {"<!DOCTYPE TP [<!ENTITY e \"x\">]><TP Version=\"06\"><Flat>&e;</Flat></TP>",
         "объявления сущностей не допускаются"},
        {"<!DOCTYPE TP [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><TP>&a;</TP>",
         "строка 1: обнаружена циклическая ссылка на сущность"},
        {"<TP Version=\"06\">" + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300) + "</TP>",
         "строка 1: превышен допустимый размер текста или глубина вложенности элементов"},
        {"Технический план квартиры 5", "строка 1: файл пуст или не содержит XML"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QString path = folder + QStringLiteral("/Документ.xml");
        ASSERT_TRUE(platform::Files().writeBytesAtomically(path, c.bytes));
        test::prompts().clear();
        test::prompts().answerOpenFiles({path});
        test::prompts().answer(Answer::Ok);
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_FALSE(test::prompts().texts().isEmpty());
        EXPECT_EQ(test::prompts().texts().last(),
                  QStringLiteral("Файл ") + path + QStringLiteral(" не является XML-документом: ")
                      + QString::fromUtf8(c.why) + QStringLiteral(". Файл не был открыт."));
        EXPECT_FALSE(doc().modified());
    }
}

} // namespace
