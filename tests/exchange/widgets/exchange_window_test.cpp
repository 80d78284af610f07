// The exchange window and the portal panel as the user reaches them from the main window:
// keyPortal, keyMail, the panel's buttons and the exchange window's toolbar, over a register
// that names the project saved.
#include "app/program_fixture.h"
#include "exchange/exchange_register.h"
#include "exchange/received_documents.h"
#include "exchange/stored_texts.h"
#include "exchange/widgets/frm_exchange.h"
#include "exchange/widgets/frm_portal.h"
#include "frame/file_paths.h"
#include "frame/widgets/elided_field.h"
#include "mainwindow/project_link.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "project/project_file.h"
#include "support/opened_documents.h"
#include "support/register_builder.h"
#include "support/screenshot.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace kvx;
using exchange::widgets::frmExchange;
using exchange::widgets::frmPortal;
using platform::Answer;
using platform::MessageIcon;

namespace {

// The tail of the save question. The project's name comes before it, so tests either compare the
// end of the prompt or put the name in front themselves.
const QString SaveQuestion = QStringLiteral(
    "\" изменен. Сохранить изменения? \"Да\" - сохранить проект, \"Нет\" - не сохранять изменения, \"Отмена\" - "
    "вернуться к работе с проектом.");
const QString Refusal = QStringLiteral(
    "Отправка невозможна, т.к. ZIP-архив не сформирован и/или путь к нему не введен в поле \"Имя файла ZIP-архива\" в "
    "разделе \"Титульный\".");

// Drives the whole program with prompts answered from a queue. An answer must be queued before the
// action that raises its prompt. The register is kept in memory as well as on disk, so each change
// of the file is followed by ForgetRegister, or the windows would go on showing the earlier
// contents.
class ExchangeWindow : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        exchange::ForgetRegister();
        // The tree's expansion is remembered between runs, so another test's state would change
        // what is visible here.
        for (const char* key : {"expandfile", "expandsend"})
            platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Setting"),
                                            QString::fromLatin1(key));
        // Hides the portal panel at the start; tests open it through its button.
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("User"), QStringLiteral("PanelPortal"),
                                      QStringLiteral("0"));
        // Comes last, so that the program starts with the settings above already in place.
        start();
    }
    void TearDown() override
    {
        // A test may end with the window open or never have opened it, so both cases are allowed
        // for.
        if (frmExchange* w = frmExchange::loaded())
            w->close();
        // Closing a window can leave its deletion to the event loop, which does not run here.
        // Sending the deferred deletions now destroys it before the register and the main window
        // go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(exchange::RegisterFilePath());
        exchange::ForgetRegister();
        ProgramTest::TearDown();
    }

    // The open project saved under a name of its own; its full path.
    QString saveProject()
    {
        project = test::freshFolder(QStringLiteral("plans")) + QStringLiteral("/Квартира 15.kvx");
        // Queued first, because saveAs asks for the name while it runs.
        test::prompts().answerSaveFile(project);
        // Not a fatal assertion: those cannot be used in a function that returns a value.
        EXPECT_TRUE(mainwindow::file::saveAs());
        return project;
    }
    // A register with the project sent twice (news on the first package) and another plan.
    void writeRegister(const QString& projectPath)
    {
        // The order of the plans matters, as the tree's keys are built from it: this one becomes
        // "0k" and the project "1k". The first package sent with the project is then "1k send 0".
        test::RegisterPlan other;
        other.attributes = {{"path", QStringLiteral("/нет/Дом.kvx")}};
        other.files = {QStringLiteral("/нет/Дом.zip")};
        test::RegisterPlan mine;
        mine.attributes = {{"path", projectPath}, {"new", "1"}};
        mine.sendId = QStringLiteral("r1");
        // The first package is accepted and carries news, the second has neither a text nor news.
        // This gives the panel its counts and the window its choice of package.
        mine.sent = {{{{"filezip", "/архив/Первый.zip"}, {"num", "11"}, {"textst", "Успешно."}, {"new", "1"}}, {}},
                     {{{"filezip", "/архив/Второй.zip"}, {"num", "12"}, {"status", "N"}}, {}}};
        ASSERT_TRUE(test::writeRegisterFile(
            exchange::RegisterFilePath(),
            test::registerXml({other, mine}, {{"major", "1"}, {"date_update", "01.02.2024 10:00:00"}})));
        // Drops the register already read, so that the next use takes the file just written.
        exchange::ForgetRegister();
    }
    frmPortal* panel() const { return window->findChild<frmPortal*>(); }
    void press(const char* key) { window->button(QString::fromLatin1(key))->click(); }
    // The captions of a tree from top to bottom, children after their parent. An asterisk marks a
    // bold node, which is how news is shown, so one list checks order, counts and news together.
    static QStringList texts(const QTreeWidget* tree)
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
            out << (*it)->text(0) + ((*it)->font(0).bold() ? QStringLiteral("*") : QString());
        return out;
    }
    // The move goes straight to the viewport, so the test does not depend on where the real
    // pointer is.
    static void hover(QTreeWidget* tree, const QPoint& at)
    {
        QMouseEvent move(QEvent::MouseMove, at, tree->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
    }

    QString project;
};

TEST_F(ExchangeWindow, PanelStatusAndTheWindowOnTheProjectsPackages)
{
    // The project is saved first because the register finds it by its full path.
    writeRegister(saveProject());
    ASSERT_NE(panel(), nullptr);
    EXPECT_FALSE(panel()->isVisible());
    press("keyPortal");
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->status->text(), QStringLiteral("успешно."));
    // Two packages sent, one of them with news; the bold font below repeats the second number
    // being above zero.
    EXPECT_EQ(panel()->lblSendUpd->text(), QStringLiteral("2 / 1"));
    EXPECT_TRUE(panel()->lblSendUpd->font().bold());
    EXPECT_EQ(panel()->frame->title(), QStringLiteral("Обмен информацией с Росреестром:"));
    test::screenshot(*window, "portal-panel");

    press("keyMail");
    frmExchange* w = frmExchange::loaded();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Обмен информацией с Росреестром"));
    // The package chosen is shown, so its news and the plan's are seen.
    EXPECT_EQ(texts(w->trMP),
              QStringList({"Технические планы (1)", "Дом.kvx", "Отправленные (0 / 1)", "Квартира 15.kvx"}));
    // The key is the plan's place in the register, counted from zero, and not its row in the tree.
    EXPECT_EQ(frmExchange::keyOf(w->trMP->currentItem()), QStringLiteral("1k"));
    EXPECT_TRUE(frmExchange::node(w->trMP, QStringLiteral("send"))->isExpanded()) << "the chosen plan made visible";
    EXPECT_EQ(w->Frame2->title(), QStringLiteral("Квартира 15.kvx"));
    EXPECT_EQ(texts(w->trFiles), QStringList({"Первый.zip", "Второй.zip"}));
    EXPECT_EQ(w->boxText(QStringLiteral("filename")), QStringLiteral("Первый.zip"));
    EXPECT_EQ(w->boxText(QStringLiteral("num")), QStringLiteral("11"));
    EXPECT_EQ(frmExchange::keyOf(w->trFiles->currentItem()), QStringLiteral("1k send 0"));
    EXPECT_EQ(w->SB1->currentMessage(), QStringLiteral("Последнее обновление: 01.02.2024 10:00:00"));
    // The values that told the window what to show are used once; what remained would steer a
    // later activation.
    EXPECT_TRUE(w->find.isEmpty() && w->findZip.isEmpty() && !w->msWQ) << "every property consumed";

    // The tool tip of a node is its Tag; over empty space none.
    QTreeWidgetItem* second = w->trFiles->topLevelItem(1);
    hover(w->trFiles, w->trFiles->visualItemRect(second).center());
    EXPECT_EQ(w->trFiles->toolTip(), QStringLiteral("/архив/Второй.zip"));
    // Three pixels above the bottom edge is far below the two packages and the receipts they lack,
    // so no node is under the pointer and the earlier tip has to be cleared.
    hover(w->trFiles, QPoint(5, w->trFiles->viewport()->height() - 3));
    EXPECT_EQ(w->trFiles->toolTip(), QString());
    // A right click on a package (a top-level node) shows no menu and selects nothing.
    QTest::mouseClick(w->trFiles->viewport(), Qt::RightButton, {}, w->trFiles->visualItemRect(second).center());
    EXPECT_FALSE(w->gr->isVisible());
    // The click was on the second package, so the first one still being current proves that the
    // right button did not select.
    EXPECT_EQ(w->trFiles->currentItem(), w->trFiles->topLevelItem(0));

    // The user's own activation changes only the status line.
    w->trFiles->setCurrentItem(second);
    // Called by hand, as when the user returns to the window. The second package, chosen a moment
    // ago, must not give way to the one the window was opened on.
    w->Form_Activate();
    EXPECT_EQ(w->trFiles->currentItem(), second);
    test::screenshot(*w, "exchange-window");

    // The commands that need the portal say so.
    test::prompts().answer(Answer::Ok);
    w->toolButton(QStringLiteral("keyRefresh"))->click();
    EXPECT_EQ(test::prompts().texts().last(),
              QStringLiteral("Команда \"Обновить все\" пока недоступна в этой версии программы."));
    // A register no write has replaced yet has no backup.
    test::prompts().answer(Answer::Ok);
    // The action is triggered without opening its menu; only the message and the path in it matter
    // here.
    w->menuItem(QStringLiteral("keyRepairLog"))->trigger();
    EXPECT_EQ(test::prompts().texts().last(), QStringLiteral("Резервной копии журнала обмена нет (\"")
                                                  + exchange::RegisterBackupPath()
                                                  + QStringLiteral("\"). Журнал не изменен."));
}

// At the window's first size the paths and names of a plan kept in a deep folder are cut in
// their middle, never at their end: the file's name stays in view, the whole value is the box's
// tool tip and shows while the box has the focus.
TEST_F(ExchangeWindow, LongPathsKeepTheirBeginningAndEndInView)
{
    // The length is the point: folder and file names together must be wider than the boxes at the
    // size set below.
    const QString folder = test::freshFolder(QStringLiteral("Технические планы помещений по улице Советской 2024"));
    project = folder + QStringLiteral("/Квартира 15 в доме 7 по улице Советской (изменение площади).kvx");
    test::prompts().answerSaveFile(project);
    ASSERT_TRUE(mainwindow::file::saveAs());
    const QString archive = folder + QStringLiteral("/Архив/Квартира 15 в доме 7 по улице Советской (изменение).zip");
    test::RegisterPlan mine;
    mine.attributes = {{"path", project}, {"date_change", "2024-02-01T09:30:00"}};
    mine.sent = {{{{"filezip", archive}, {"num", "11"}, {"status", "Y"}}, {}}};
    ASSERT_TRUE(test::writeRegisterFile(exchange::RegisterFilePath(), test::registerXml({mine}, {{"major", "1"}})));
    exchange::ForgetRegister();

    press("keyMail");
    frmExchange* w = frmExchange::loaded();
    ASSERT_NE(w, nullptr);
    w->resize(1024, 640);
    // Lets the layout settle, since the shortened text depends on the final width of each box.
    QCoreApplication::processEvents();
    int elided = 0;
    for (const char* name : {"rlqname", "rlqpath", "filename", "zippath"}) {
        SCOPED_TRACE(name);
        auto* box = w->findChild<frame::ElidedField*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr);
        // boxText gives the whole value even when the box displays a shortened one, so the two can
        // be compared.
        const QString value = w->boxText(QString::fromLatin1(name));
        ASSERT_FALSE(value.isEmpty());
        const QString shown = box->text();
        EXPECT_LE(box->fontMetrics().horizontalAdvance(shown), frame::lineEditTextWidth(*box)) << shown.toStdString();
        // Five characters from the end take in the extension with its dot and one letter of the
        // name; three from the start show that the beginning was kept as well.
        EXPECT_TRUE(shown.startsWith(value.left(3)) && shown.endsWith(value.right(5))) << shown.toStdString();
        // A value that fits is left as it is, and then the tool tip is not checked.
        if (shown != value) {
            ++elided;
            EXPECT_EQ(box->toolTip(), value);
        }
        // Focus swaps in the whole value and its loss brings back the same shortened text. Events
        // are processed after each change so that the box can react.
        box->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(box->text(), value) << "whole while it has the focus";
        box->clearFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(box->text(), shown);
    }
    // One of the four may fit, as widths depend on the font; if fewer than three were cut, the
    // loop would have tested little.
    EXPECT_GE(elided, 3) << "paths and names longer than their boxes";
    test::screenshot(*w, "exchange-long-paths");
}

TEST_F(ExchangeWindow, AnUnseenPackageClicked_ItsReceiptShownInItsFolder_SendChecksTheSettings)
{
    const QString projectPath = saveProject();
    // The receipt is a real file in the folder for received documents, since the menu command
    // further down looks for it on the disk.
    const QString received = exchange::ReceivedDocumentsFolder() + QStringLiteral("/Решение.pdf");
    ASSERT_TRUE(QDir().mkpath(exchange::ReceivedDocumentsFolder()));
    ASSERT_TRUE(platform::Files().writeBytesAtomically(received, "pdf"));
    test::RegisterPlan mine;
    mine.attributes = {{"path", projectPath}, {"new", "1"}, {"date_change", "2024-02-01T09:30:00"}};
    // The first package has been seen and the second has not, so opening the window on the first
    // leaves the news standing until the user clicks.
    mine.sent = {{{{"filezip", "/архив/Первый.zip"}, {"num", "11"}, {"status", "Y"}}, {}},
                 {{{"filezip", "/архив/Второй.zip"},
                   {"num", "Other-2024-12"},
                   {"status", "N"},
                   {"typereq", "I"},
                   {"textst", "Отказ в приеме документов: не приложен межевой план.\nПовторите отправку."},
                   {"date_o", "01.02.2024 10:00:00"},
                   {"datet", "03.02.2024 12:00:00"},
                   {"sec", "050"},
                   {"sert", "Иванов Иван Иванович, ООО \"Кадастр\", действителен до 01.01.2026"},
                   {"new", "1"}},
                  {{{"sname", "Решение"}, {"snum", "5"}, {"sdate", "03.02.2024 12:00:00"}, {"sfile", received}}}}};
    ASSERT_TRUE(test::writeRegisterFile(exchange::RegisterFilePath(), test::registerXml({mine}, {{"major", "1"}})));
    exchange::ForgetRegister();

    press("keyMail");
    frmExchange* w = frmExchange::loaded();
    ASSERT_NE(w, nullptr);
    // One plan with news out of one sent. The plan is bold as long as a package of its own is.
    EXPECT_EQ(texts(w->trMP), QStringList({"Технические планы (0)", "Отправленные (1 / 1)", "Квартира 15.kvx*"}));
    EXPECT_EQ(texts(w->trFiles), QStringList({"Первый.zip", "Второй.zip*", "Решение № 5 от 03.02.2024 12:00:00"}));
    EXPECT_EQ(w->Frame3->title(), QStringLiteral("Первый.zip"));
    // The register holds just the letter "Y" and no text; the window supplies the words.
    EXPECT_EQ(w->boxText(QStringLiteral("status")), QStringLiteral("Успешно."));
    EXPECT_EQ(w->boxText(QStringLiteral("rlqname")), QStringLiteral("Квартира 15.kvx"));
    // The register's ISO date is shown day first, with the time after a space.
    EXPECT_EQ(w->boxText(QStringLiteral("date_change")), QStringLiteral("01.02.2024 09:30:00"));

    // The unseen package clicked: its details, and no news left.
    QTreeWidgetItem* second = w->trFiles->topLevelItem(1);
    QTest::mouseClick(w->trFiles->viewport(), Qt::LeftButton, {}, w->trFiles->visualItemRect(second).center());
    EXPECT_EQ(w->Frame3->title(), QStringLiteral("Второй.zip - Изменение ОКС"));
    // The stored path is split into name and folder, and "N" reads as a failure although the
    // register has a longer text. The time joins two attributes: "03.02.2024 12:00:00" and sec
    // "050" give "03.02.2024 12:00:00.50".
    const QList<std::pair<const char*, const char*>> boxes = {
        {"filename", "Второй.zip"},        {"zippath", "/архив"},
        {"num", "Other-2024-12"},          {"status", "Неудача."},
        {"date_o", "01.02.2024 10:00:00"}, {"datet", "03.02.2024 12:00:00.50"}};
    for (const auto& [box, text] : boxes)
        EXPECT_EQ(w->boxText(QString::fromLatin1(box)), QString::fromUtf8(text)) << box;
    // The first number falls from 1 to 0 and the bold type goes from the plan and the package in
    // the same click.
    EXPECT_EQ(texts(w->trMP), QStringList({"Технические планы (0)", "Отправленные (0 / 1)", "Квартира 15.kvx"}));
    EXPECT_EQ(texts(w->trFiles), QStringList({"Первый.zip", "Второй.zip", "Решение № 5 от 03.02.2024 12:00:00"}));
    // The mark has to leave the plan's element too, not just the tree, or the next filling of the
    // tree would show the news again.
    EXPECT_FALSE(exchange::RegisterDocument()
                     .root()
                     .selectFirst(QStringLiteral("//kvxfiles"))
                     .hasAttribute(QStringLiteral("new")))
        << "in memory";
    w->resize(1100, 640);
    QCoreApplication::processEvents();
    // A label narrower than its size hint has its text cut. Hidden labels are left out, as their
    // width means nothing.
    for (const QLabel* label : w->findChildren<QLabel*>())
        if (label->objectName().startsWith(u"lbl") && label->isVisibleTo(w))
            EXPECT_GE(label->width(), label->sizeHint().width()) << "cut: " << label->text().toStdString();
    test::screenshot(*w, "exchange-details-large");
    w->resize(760, 520);
    test::screenshot(*w, "exchange-details-small");

    // A receipt's node shows its package; its menu shows the file in its folder.
    QTreeWidgetItem* receipt = second->child(0);
    ASSERT_NE(receipt, nullptr);
    // Returns to the first package, so that the click on the receipt has something to change.
    // Setting the current item does not stand for a click, hence the handler is called as well.
    w->trFiles->setCurrentItem(w->trFiles->topLevelItem(0));
    w->trFiles_NodeClick(w->trFiles->topLevelItem(0));
    QTest::mouseClick(w->trFiles->viewport(), Qt::LeftButton, {}, w->trFiles->visualItemRect(receipt).center());
    EXPECT_EQ(w->boxText(QStringLiteral("filename")), QStringLiteral("Второй.zip"));
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // Without a session bus no file manager can be asked to select the file, so the command falls
    // back to opening the folder, which the test can observe on any machine.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    {
        // Collects what would be opened on the desktop, within this block.
        test::OpenedDocuments opened;
        QTest::mouseClick(w->trFiles->viewport(), Qt::RightButton, {}, w->trFiles->visualItemRect(receipt).center());
        EXPECT_EQ(w->menuPath(), received);
        EXPECT_TRUE(w->gr->isVisible());
        // The menu is put away and its action triggered directly, so no mouse position inside the
        // menu is needed.
        w->gr->hide();
        w->путь->trigger();
        EXPECT_EQ(opened, QStringList(exchange::ReceivedDocumentsFolder())) << "no file manager: its folder";
        // The same command again with the file gone: now a message is expected, and the folder
        // must not be opened a second time.
        QFile::remove(received);
        test::prompts().answer(Answer::Ok);
        w->путь->trigger();
        EXPECT_EQ(test::prompts().shown().back().text, QStringLiteral("Файл \"Решение.pdf\", расположенный в папке \"")
                                                           + exchange::ReceivedDocumentsFolder()
                                                           + QStringLiteral("\", не найден."));
        EXPECT_EQ(test::prompts().shown().back().icon, MessageIcon::Information);
        EXPECT_EQ(opened.size(), 1);
    }
    // A null value means the variable was not set before, and it then stays unset.
    if (!bus.isNull())
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);

    // The send with every setting filled goes as far as the portal.
    for (const auto& [key, value] : QList<std::pair<const char*, QString>>{{"МПСертификат", "Иванов"},
                                                                           {"МПЛогин", "engineer"},
                                                                           {"МППароль", exchange::EncryptText("тайна")},
                                                                           {"МПРегионПакет", "77"},
                                                                           {"МПОКАТОПакет", "45286"}})
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), QString::fromUtf8(key),
                                      value);
    // With the five settings filled, the check passes and the command ends at the message that it
    // is unavailable.
    test::prompts().answer(Answer::Ok);
    w->toolButton(QStringLiteral("keySend"))->click();
    EXPECT_EQ(test::prompts().texts().last(),
              QStringLiteral("Команда \"Отправить\" пока недоступна в этой версии программы."));
    // Taking away one setting shows that the check names the very field that is missing.
    platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"),
                                    QStringLiteral("МПОКАТОПакет"));
    test::prompts().answer(Answer::Ok);
    w->toolButton(QStringLiteral("keySend"))->click();
    EXPECT_EQ(test::prompts().texts().last(),
              QStringLiteral("Отправка невозможна, так как не заполнено обязательное поле \"ОКАТО\" в окне "
                             "\"Настройки\"."));
    // The settings outlive the test, and another one relies on the certificate being absent. The
    // fifth key is already gone.
    for (const char* key : {"МПСертификат", "МПЛогин", "МППароль", "МПРегионПакет"})
        platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"), QString::fromUtf8(key));
}

TEST_F(ExchangeWindow, OpenPlanFileAsksToSaveTheModifiedProject)
{
    writeRegister(saveProject());
    press("keyMail");
    frmExchange* w = frmExchange::loaded();
    ASSERT_NE(w, nullptr);

    // The heading of the sent plans is a node but not a plan, so there is nothing to open.
    w->trMP->setCurrentItem(frmExchange::node(w->trMP, QStringLiteral("send")));
    test::prompts().answer(Answer::Ok);
    w->toolButton(QStringLiteral("keyOpen"))->click();
    EXPECT_EQ(test::prompts().shown().back().text, QStringLiteral("Файл технического плана не выбран."));
    EXPECT_EQ(test::prompts().shown().back().icon, MessageIcon::Warning);
    // The other plan's path does not exist on the disk. The project is unchanged up to here, so
    // the save question does not come between.
    w->trMP->setCurrentItem(frmExchange::node(w->trMP, QStringLiteral("0k")));
    test::prompts().answer(Answer::Ok);
    w->toolButton(QStringLiteral("keyOpen"))->click();
    EXPECT_EQ(test::prompts().shown().back().text, QStringLiteral("Невозможно открыть файл, так как он не найден."));
    EXPECT_EQ(test::prompts().shown().back().icon, MessageIcon::Error);

    // An edit that is never saved; whether it survives shows what each answer does.
    doc().Элемент(row("КИФФам")).setText(QStringLiteral("Сидоров"));
    ASSERT_TRUE(doc().modified());
    w->trMP->setCurrentItem(frmExchange::node(w->trMP, QStringLiteral("1k")));
    test::prompts().answer(Answer::Cancel);
    w->toolButton(QStringLiteral("keyOpen"))->click();
    EXPECT_TRUE(test::prompts().shown().back().text.endsWith(SaveQuestion));
    EXPECT_TRUE(doc().modified()) << "Cancel keeps the project as it is";
    EXPECT_EQ(doc().Элемент(row("КИФФам")).text(), QStringLiteral("Сидоров"));

    // "No" gives up the edit. The plan chosen is the project already open, so reading it again
    // from the file empties the field.
    test::prompts().answer(Answer::No);
    w->toolButton(QStringLiteral("keyOpen"))->click();
    EXPECT_FALSE(doc().modified());
    EXPECT_EQ(doc().Элемент(row("КИФФам")).text(), QString()) << "the plan read again from its file";
    // The same path as before: the file was reopened, not replaced by a new project.
    EXPECT_EQ(project::projectFileState().OpenedProjectPath, project);
}

TEST_F(ExchangeWindow, PanelSendAsksThenSendsOrRefuses)
{
    // A new project, unchanged: asked because it has no file, and told so.
    press("keyPortal");
    ASSERT_FALSE(doc().modified());
    const QString name = frame::DisplayFileName(project::projectFileState().TextFile);
    ASSERT_FALSE(name.isEmpty());
    // Cancel ends the whole command, so the exchange window is not even created.
    test::prompts().answer(Answer::Cancel);
    panel()->btnSend->click();
    EXPECT_EQ(test::prompts().texts(),
              QStringList(QStringLiteral("Проект \"") + name
                          + QStringLiteral("\" не сохранен в файл. Сохранить проект? \"Да\" - сохранить проект, "
                                           "\"Нет\" - не сохранять проект, \"Отмена\" - вернуться к работе с "
                                           "проектом.")));
    EXPECT_EQ(frmExchange::loaded(), nullptr);

    // Saved and unchanged: no question, the archive is offered at once.
    writeRegister(saveProject());
    test::prompts().clear();
    // Declines the archive, which still leaves the exchange window possibly open behind the
    // question.
    test::prompts().answer(Answer::No);
    panel()->btnSend->click();
    EXPECT_EQ(test::prompts().texts(),
              QStringList(QStringLiteral("Отправить ZIP-архив \"Первый.zip\", сохраненный в папке \"/архив\"?")));
    EXPECT_FALSE(doc().modified()) << "sending does not mark the project changed";
    // Closed and destroyed here, because the next step expects that no exchange window is loaded.
    if (frmExchange* w = frmExchange::loaded())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Changed: asked as changed. Cancel at the save question: nothing else is asked.
    doc().Элемент(row("КИФФам")).setText(QStringLiteral("Сидоров"));
    test::prompts().clear();
    test::prompts().answer(Answer::Cancel);
    panel()->btnSend->click();
    ASSERT_EQ(test::prompts().texts().size(), 1);
    // The project is named without its extension, unlike the archive, which is named with it.
    EXPECT_EQ(test::prompts().texts()[0], QStringLiteral("Проект \"Квартира 15") + SaveQuestion);
    EXPECT_EQ(frmExchange::loaded(), nullptr);

    // The chosen package is offered; Yes presses the window's send, which needs the portal.
    test::prompts().clear();
    // Three answers for three prompts in a row: do not save, send the archive, dismiss the
    // refusal. A different order of questions would give them to the wrong prompts.
    test::prompts().answer(Answer::No).answer(Answer::Yes).answer(Answer::Ok);
    panel()->btnSend->click();
    const QStringList asked = test::prompts().texts();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_TRUE(asked[0].endsWith(SaveQuestion));
    EXPECT_EQ(asked[1], QStringLiteral("Отправить ZIP-архив \"Первый.zip\", сохраненный в папке \"/архив\"?"));
    // The send checks the sending settings first: none is filled here.
    EXPECT_EQ(asked[2], QStringLiteral("Отправка невозможна, так как не заполнено обязательное поле \"Сертификат "
                                       "отправителя\" в окне \"Настройки\"."));
    // The window opened for the send stays after the refusal, so the user can still see the
    // package.
    ASSERT_NE(frmExchange::loaded(), nullptr);

    // A project the register does not know: no archive, the refusal.
    frmExchange::loaded()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test::prompts().clear();
    // Saving under a new path is enough to lose the link to the register, which knows the project
    // by its old one.
    test::prompts().answerSaveFile(test::freshFolder(QStringLiteral("other")) + QStringLiteral("/Другой.kvx"));
    ASSERT_TRUE(mainwindow::file::saveAs());
    test::prompts().answer(Answer::Ok);
    panel()->btnSend->click();
    // A single prompt: the project has just been saved, so there is no save question before the
    // refusal.
    EXPECT_EQ(test::prompts().texts().size(), 1);
    EXPECT_EQ(test::prompts().shown().back().text, Refusal);
    EXPECT_EQ(test::prompts().shown().back().icon, MessageIcon::Error);
    // Back in the main window, the panel shows the project now open.
    window->Form_Activate();
    EXPECT_EQ(panel()->status->text(), QStringLiteral("не отправлено."));
    EXPECT_EQ(panel()->lblSendUpd->text(), QStringLiteral("0 / 0"));
    EXPECT_FALSE(panel()->lblSendUpd->font().bold());

    panel()->btnMinPan->click();
    EXPECT_FALSE(panel()->isVisible());
    // The toolbar button follows the panel even when it is closed by its own button; otherwise the
    // next press would seem to do nothing.
    EXPECT_FALSE(window->buttonPressed(QStringLiteral("keyPortal")));
}

TEST_F(ExchangeWindow, PlacementAndExpansionBackAfterARestart)
{
    // This plan is not the open project, so the window has no reason to expand the sent plans by
    // itself, and what is seen below comes from the settings.
    writeRegister(QStringLiteral("/нет/Квартира.kvx"));
    press("keyMail");
    frmExchange* w = frmExchange::loaded();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(frmExchange::node(w->trMP, QStringLiteral("send"))->isExpanded());
    frmExchange::node(w->trMP, QStringLiteral("send"))->setExpanded(true);
    w->setGeometry(60, 50, 640, 480);
    // Read back from the window and not repeated from the numbers, in case the platform adjusts
    // the placement.
    const QRect placed = w->geometry();
    // The placement and the expansion are looked up after the close, once the window has had its
    // chance to store them.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto stored = [](const char* section, const char* key) {
        return platform::SettingsStore::get(frame::ApplicationTitle, QString::fromLatin1(section),
                                            QString::fromLatin1(key));
    };
    EXPECT_EQ(stored("Setting", "expandsend"), QStringLiteral("True"));
    EXPECT_EQ(stored("Setting", "expandfile"), QStringLiteral("False"));
    EXPECT_EQ(stored("Settings", "frmExchangeState"), QStringLiteral("0"));

    // A restart within one process: the main window is destroyed and the register forgotten, so
    // the settings and the files are what the new one starts from.
    window->close();
    window.reset();
    exchange::ForgetRegister();
    start();
    press("keyMail");
    w = frmExchange::loaded();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), placed);
    EXPECT_TRUE(frmExchange::node(w->trMP, QStringLiteral("send"))->isExpanded());
    // The node left collapsed must come back collapsed; a window that expanded everything would
    // pass the check above.
    EXPECT_FALSE(frmExchange::node(w->trMP, QStringLiteral("file"))->isExpanded());
    EXPECT_EQ(frmExchange::node(w->trMP, QStringLiteral("send"))->data(0, Qt::UserRole + 2).toInt(), 15);
}

} // namespace
