// The schema analyser in the program as started: "keyXCD" under the Open button asks for the
// schema and opens its window beside the main window.
#include "app/program_fixture.h"
#include "frame/dialog_state.h"
#include "frame/names.h"
#include "frame/widgets/choice_dialog.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "support/screenshot.h"
#include "support/texts.h"
#include "xmlexport/xml_export.h"
#include "xmltools/widgets/frm_sh.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

using namespace kvx;
using kvx::xmltools::widgets::FrmSH;
using platform::Answer;

namespace {

class SchemaWindow : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        start();
    }
    void TearDown() override
    {
        for (FrmSH* w : windows())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramTest::TearDown();
    }
    static void useSchemaFolder(const QString& folder)
    {
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), xmlexport::SchemaFolderKey,
                                      folder);
    }
    static QList<FrmSH*> windows()
    {
        QList<FrmSH*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<FrmSH*>(w); s && s->isVisible())
                found << s;
        return found;
    }
    // Runs "keyXCD" and picks the item in the choice dialog; the dialog's items come back.
    QStringList openSchema(const QString& item)
    {
        QStringList items;
        QString title, prompt;
        QTimer::singleShot(0, [&] {
            auto* m = qobject_cast<frame::frmInput*>(QApplication::activeModalWidget());
            ASSERT_TRUE(m);
            title = m->windowTitle();
            prompt = m->Frame6->title();
            for (int i = 0; i < m->Est->count(); ++i)
                items << m->Est->itemText(i);
            m->Est->setCurrentIndex(m->Est->findText(item));
            m->bPrint->click();
            if (m->isVisible())
                m->reject();
        });
        window->Toolbar1_ButtonMenuClick(window->menuItem(QStringLiteral("Open"), QStringLiteral("keyXCD")));
        EXPECT_EQ(title, S("Открыть XML-схему"));
        EXPECT_EQ(prompt, S("Выберите XML-схему:"));
        return items;
    }
};

TEST_F(SchemaWindow, OpensTheChosenSchemaBesideTheMainWindow)
{
    KVX_REQUIRE_REFERENCE();
    useSchemaFolder(test::referenceDir() + QStringLiteral("/schemas"));
    const QStringList items = openSchema(S("Техплан версии 06"));
    EXPECT_EQ(items, (QStringList{S("Техплан версии 06"), S("Техплан версии 03"), S("Техплан версии 02"),
                                  S("Техплан версии 01"), S("Акт обследования 01"), S("Акт обследования 02"),
                                  S("Заявление (StatementGKN)"), S("Заявление (Requests_GZK_Realty)")}));
    ASSERT_EQ(windows().size(), 1);
    FrmSH& w = *windows().first();
    EXPECT_EQ(w.windowTitle(), S("Просмотр схемы TP v.06"));
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(w.Text1->toPlainText().split(u'\n').first(), S("Условные обозначения:"));
    EXPECT_EQ(window->statusText(), S("Готово."));
    const QModelIndex top = w.TreeView1->model()->index(0, 0);
    EXPECT_EQ(top.data().toString(), QStringLiteral("TP"));
    EXPECT_TRUE(w.TreeView1->isExpanded(top));
    EXPECT_GT(w.TreeView1->model()->rowCount(top), 0);
    EXPECT_EQ(frame::DialogMode(), 0);
    // Three levels open, as the user opens them.
    QModelIndex i = top;
    for (int level = 0; level < 3; ++level) {
        i = w.TreeView1->model()->index(level == 0 ? 0 : 1, 0, i);
        w.TreeView1->expand(i);
    }
    w.resize(900, 700);
    test::screenshot(w, "schema_analyser_tp06");
}

TEST_F(SchemaWindow, MissingSchemaGivesItsMessageAndNoWindow)
{
    useSchemaFolder(test::freshFolder(QStringLiteral("empty")));
    test::prompts().answer(Answer::Ok);
    openSchema(S("Акт обследования 02"));
    EXPECT_EQ(test::prompts().texts(), QStringList{S("Файл XSD-схемы не найден.")});
    EXPECT_TRUE(windows().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->statusText(), S("Готово."));
}

} // namespace
