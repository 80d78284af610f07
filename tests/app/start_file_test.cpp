// The program started from the desktop with a project file, and the open and new commands as
// they look while their questions and dialogs are up.
#include "program_fixture.h"

#include "definitions/definition_store.h"
#include "mainwindow/project_link.h"
#include "platform/files.h"

#include <QDir>
#include <QLineEdit>

using namespace kvx;
using platform::Answer;

namespace {

class StartFile : public test::ProgramTest {
protected:
    // A project saved by the program, with a value in a field of its title page.
    QString savedProject()
    {
        start();
        doc().Элемент(row("КИФФам")).setText(QStringLiteral("Сидоров"));
        const QString path = test::freshFolder(QStringLiteral("files")) + QStringLiteral("/Объект.kvx");
        test::prompts().answerSaveFile(path);
        EXPECT_TRUE(mainwindow::file::saveAs());
        window->close();
        window.reset();
        return path;
    }
};

// Prompts that note, each time the program asks something, whether the page behind still has
// its widgets, and answer through the test's scripted prompts.
class PageWatch final : public platform::Prompts {
public:
    explicit PageWatch(std::function<bool()> painted) : painted_(std::move(painted)) {}
    QList<bool> seen;

    platform::Answer message(const QString& t, platform::MessageIcon i, platform::MessageButtons b, platform::Answer d,
                             const QString& title) override
    {
        seen << painted_();
        return test::prompts().message(t, i, b, d, title);
    }
    std::optional<QString> input(const QString& p, const QString& t, const QString& d) override
    {
        seen << painted_();
        return test::prompts().input(p, t, d);
    }
    QStringList openFiles(const platform::FileRequest& r) override
    {
        seen << painted_();
        return test::prompts().openFiles(r);
    }
    std::optional<QString> saveFile(const platform::FileRequest& r) override
    {
        seen << painted_();
        return test::prompts().saveFile(r);
    }
    std::optional<QString> folder(const QString& t, const QString& s) override { return test::prompts().folder(t, s); }
    std::optional<QColor> colour(const QColor& c, const QString& t) override { return test::prompts().colour(c, t); }
    std::optional<QFont> font(const QFont& f, const QString& t) override { return test::prompts().font(f, t); }

private:
    std::function<bool()> painted_;
};

} // namespace

TEST(StartFileArgument, TakesTheFirstArgumentThatIsNoOption)
{
    const QString here = QDir::currentPath();
    const std::pair<QStringList, QString> cases[] = {
        {{"kvx"}, ""},
        {{"kvx", "--no-splash"}, ""},
        {{"kvx", "--no-splash", "/планы/Объект.kvx"}, "/планы/Объект.kvx"},
        {{"kvx", "Объект.kvx", "/другой.kvx"}, here + "/Объект.kvx"},
    };
    for (const auto& [args, expected] : cases)
        EXPECT_EQ(app::projectFileArgument(args), expected) << args.join(' ').toStdString();
}

TEST_F(StartFile, OpensTheNamedProjectInPlaceOfTheStarterPlan)
{
    const QString path = savedProject();
    start(path);
    EXPECT_EQ(mainwindow::file::TextFile(), platform::Files::withoutExtension(path));
    EXPECT_EQ(doc().Элемент(row("КИФФам")).text(), QStringLiteral("Сидоров"));
    EXPECT_EQ(window->TextFile()->text(), platform::Files::withoutExtension(path));
    EXPECT_EQ(test::prompts().pending(), 0u);
}

TEST_F(StartFile, ARefusedFileLeavesTheNewProjectAndSaysWhy)
{
    const QString path = test::freshFolder(QStringLiteral("files")) + QStringLiteral("/Чужой.kvx");
    ASSERT_TRUE(platform::Files().writeBytesAtomically(
        path, QStringLiteral("\"Сорвин:DovAdevEvevedize\",\"583\",\"1.0.0\"\r\n").toUtf8()));
    test::prompts().answer(Answer::Ok);
    start(path);
    const QStringList texts = test::prompts().texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("UTF-8"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(path));
    EXPECT_TRUE(mainwindow::file::TextFile().startsWith(QStringLiteral("План ")));
    EXPECT_EQ(window->statusText(), QStringLiteral("Файл не открыт."));
}

TEST_F(StartFile, QuestionsAndDialogsAreAskedOverThePages)
{
    start();
    auto watch = std::make_unique<PageWatch>([this] {
        const editor::pages::SectionPages& p = window->pages();
        return p.pageWidget(doc().definitions().НомерРаздела(p.selectedTabKey()), p.selectedTabCopy()) != nullptr;
    });
    PageWatch* seen = watch.get();
    std::unique_ptr<platform::Prompts> scripted = platform::installPrompts(std::move(watch));

    doc().setModified(true);
    test::prompts().answer(Answer::No);  // do not save the changes
    test::prompts().answerOpenFiles({}); // and cancel the file choice
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    doc().setModified(true);
    test::prompts().answer(Answer::Cancel); // the new project is not made
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);

    // The watch comes back, and `seen` is read while it is still there.
    const std::unique_ptr<platform::Prompts> done = platform::installPrompts(std::move(scripted));
    EXPECT_EQ(seen->seen, (QList<bool>{true, true, true}));
    EXPECT_EQ(test::prompts().pending(), 0u);
}
