// A user's typed value and table height come back in the next editor window, through the
// editor's list and grid-size files written after a save that went through.
#include "../record_fixture.h"
#include "nested-editor/editing/record_files.h"
#include "nested-editor/editing/services.h"
#include "nested-editor/editing/widgets/record_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/records/record_save.h"
#include "nested-editor/widgets/frm_md_multi.h"
#include "support/screenshot.h"
#include "support/typing.h"

#include <QComboBox>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kvx;
using nested_editor::frmMDMulti;
namespace ed = nested_editor::editing;

// Drives a nested editor window through two lifetimes to check that what was typed in the first is
// offered in the second. Opening a window always destroys the one before it, so the list and
// grid-size files are what carries the value and the height across. No record is saved here: the
// tests call the file-writing step directly, after changing a field and a table height. The second
// test makes the same kinds of change in a settings window and expects no files at all.
struct NestedListFiles : testing::Test {
    test::MainDocument main;
    std::unique_ptr<frmMDMulti> w;

    void SetUp() override
    {
        nested_editor::services() = {};
        ed::registerServices();
        // Files left by an earlier run would fill the list and change the starting height, while
        // the tests count on an empty list and 3 rows.
        for (const QString& p :
             {ed::comboListFilePath(), ed::columnListFilePath(), nested_editor::nestedGridSizeFilePath()})
            QFile::remove(p);
    }
    void TearDown() override
    {
        // Edits leave the window marked as unsaved, so the mark is taken off before the window
        // goes. The services are reset only after that, while no window is left to use them.
        if (w)
            w->record().setNoSaveM(false);
        w.reset();
        nested_editor::services() = {};
    }
    void open(nested_editor::NestedEditorParameters p)
    {
        // Without this reset the assignment below would build the new window while the old one
        // still existed.
        w.reset();
        w = std::make_unique<frmMDMulti>(p, nullptr, test::fixtureTables());
        ASSERT_TRUE(w->Form_Load());
        w->resize(900, 1000);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void openStatement()
    {
        nested_editor::NestedEditorParameters p;
        p.sRVers = QStringLiteral("StatementGKN");
        p.formname = QStringLiteral("Заявление");
        p.parentDocument = main.doc.get();
        open(p);
    }
    int row(const char* id) const { return w->record().НомерЗакладки(QString::fromUtf8(id)); }
    QComboBox* combo(const char* id) const
    {
        return qobject_cast<QComboBox*>(w->record().document().widget(document::elementCode(1, row(id)), 0));
    }
};

TEST_F(NestedListFiles, TypedValueAndTallerTableComeBackNextTime)
{
    openStatement();
    QComboBox* type = combo("StatementGKN/Type");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->count(), 0);
    type->setFocus();
    test::typeText(type, QStringLiteral("Учёт изменений, \"срочно\""));
    // The declarants' table one row taller through its height bar.
    const int table = row("StatementGKN/Declarants");
    ASSERT_EQ(w->record().iHM()[table], 3);
    // The height bar works on the table named here, so this comes before the bar is moved.
    // Lowering the bar by one adds a row: 3 becomes 4.
    w->record().FGIndexM = document::elementCode(1, table);
    w->VSFg()->setValue(w->VSFg()->value() - 1);
    ASSERT_EQ(w->record().iHM()[table], 4);
    // What the record save runs once the record is saved.
    nested_editor::records::WriteEditorFilesAfterSave(w->record());
    test::screenshot(*w, "nested_list_typed");

    openStatement();
    type = combo("StatementGKN/Type");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->count(), 1);
    // The comma and the quotes must survive the trip through the file. The value comes back as an
    // entry to choose, so the field itself stays empty.
    EXPECT_EQ(type->itemText(0), "Учёт изменений, \"срочно\"");
    EXPECT_EQ(type->currentText(), "");
    EXPECT_EQ(w->record().iHM()[row("StatementGKN/Declarants")], 4);
    if (qEnvironmentVariableIsSet("KVX_SCREENSHOT")) {
        QTimer::singleShot(250, type, [type] { type->showPopup(); }); // once the window is in front
        test::screenshot(*w, "nested_list_offered");
        type->hidePopup();
    }
}

TEST_F(NestedListFiles, SettingsWriteNoEditorFiles)
{
    open(test::settingsParameters());
    ASSERT_GE(row("МПВерсия"), 0);
    // A text and a height are both changed, so the missing files below cannot be put down to there
    // being nothing to write.
    w->record().Элемент(row("МПВерсия")).setText(QStringLiteral("своя"));
    w->record().iHM()[row("МППутьДок")] = 3;
    nested_editor::records::WriteEditorFilesAfterSave(w->record());
    EXPECT_FALSE(QFile::exists(ed::comboListFilePath()));
    EXPECT_FALSE(QFile::exists(nested_editor::nestedGridSizeFilePath()));
}
