// The field controls of a nested-record window: the widgets of a tab, made when it is first
// shown, by field kind; the floating cell editors of the window's own cell editing; element
// codes of controls; the reset that drops the widgets.
#include "../record_fixture.h"
#include "editor/pages/flex_grid_model.h"
#include "nested-editor/editing/widgets/record_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/records/record_save.h"
#include "nested-editor/widgets/frm_md_multi.h"
#include "support/screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kvx;
using nested_editor::frmMDMulti;

// The settings of the control fixture in a window that has loaded (not shown).
struct NestedControls : testing::Test {
    std::unique_ptr<frmMDMulti> w;

    void SetUp() override
    {
        nested_editor::services() = {};
        nested_editor::NestedEditorParameters p;
        p.sRVers = QStringLiteral("Настройки");
        p.formname = QStringLiteral("Настройки");
        p.rejim = true;
        w = std::make_unique<frmMDMulti>(p, nullptr, test::controlTables());
        ASSERT_TRUE(w->Form_Load());
        // Tall enough for the whole first tab, whatever placement the load restored.
        w->resize(760, 1400);
        w->Form_Resize();
    }
    void TearDown() override
    {
        w.reset();
        nested_editor::services() = {};
    }
    int row(const char* id) const { return w->record().НомерЗакладки(QString::fromUtf8(id)); }
    QWidget* part(const char* id, int p, int copy = 1) const
    {
        return qobject_cast<QWidget*>(w->Элемент(document::elementCode(copy, row(id)), p).widget());
    }
    template <typename T>
    T* value(const char* id) const
    {
        return qobject_cast<T*>(part(id, 0));
    }
    QString text(const char* id, int p) const
    {
        const QWidget* c = part(id, p);
        return c ? c->property("text").toString() : QStringLiteral("<none>");
    }
};

TEST_F(NestedControls, TheShownTabsFieldsByKind)
{
    // Made for the first tab, named after their arrays, shown as the load's layout decided;
    // the layout enables the buttons and hints of an added copy, read-only or not.
    struct Case {
        const char* id;
        int part;
        const char* name; // empty: no control
        bool enabled;
    };
    const Case cases[] = {
        {"МПТекст", 0, "Text1", true},     {"МПТекст", 2, "LabelH1", true},    {"МПЗапись", 0, "Text1", true},
        {"МПЗапись", 3, "Cmd1", true},     {"МПСертификат", 0, "Text1", true}, {"МПСертификат", 2, "LabelH1", true},
        {"МПСертификат", 3, "Cmd1", true}, {"МПСписок", 0, "Cm1", true},       {"МПРедКомбо", 0, "Cm1", false},
        {"МППуть", 2, "", true},           {"МПДа", 0, "Ch1", true},           {"МПНет", 0, "Ch1", false},
        {"МПНет", 2, "LabelH1", true},     {"МПДата", 0, "DT1", true},         {"МПНадпись", 0, "Label1", true},
        {"МППароль", 0, "Text1", true},    {"МПСкрытый", 0, "Text1", true},    {"МПТаблица", 0, "FG1", true},
        {"МПМного", 0, "TextM1", true},    {"МПФайл", 3, "Cmd1", true},        {"МПФайл", 1, "Label1", true},
        {"МПДесять", 3, "", true},
    };
    for (const Case& c : cases) {
        QWidget* control = part(c.id, c.part);
        if (!*c.name) {
            EXPECT_EQ(control, nullptr) << c.id << " " << c.part;
            continue;
        }
        ASSERT_NE(control, nullptr) << c.id << " " << c.part;
        EXPECT_EQ(control->objectName(), c.name) << c.id << " " << c.part;
        EXPECT_EQ(control->isEnabled(), c.enabled) << c.id << " " << c.part;
        EXPECT_EQ(control->isHidden(), !w->record().controlState(row(c.id), c.part).shown) << c.id << " " << c.part;
        EXPECT_EQ(frmMDMulti::ElementCodeOfControl(control), row(c.id)) << c.id << " " << c.part;
    }
    EXPECT_EQ(qobject_cast<QWidget*>(w->Элемент(10).widget())->objectName(), "Line1"); // the separator

    // Captions, buttons and what the value controls start with.
    EXPECT_EQ(text("МПЗапись", 1), "");
    EXPECT_EQ(text("МПСкрытый", 1), "");
    EXPECT_EQ(text("МПЗапись", 3), "Заполнить");
    EXPECT_EQ(text("МПСертификат", 3), "Выбрать...");
    EXPECT_EQ(text("МПФайл", 3), "Обзор...");
    EXPECT_EQ(text("МПТекст", 1), "Текст");
    EXPECT_EQ(text("МПТекст", 2), "(подсказка)");
    EXPECT_EQ(value<QLabel>("МПНадпись")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(qobject_cast<QLabel*>(part("МПТекст", 1))->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(value<QLineEdit>("МПТекст")->maxLength(), 32767);
    EXPECT_EQ(value<QLineEdit>("МПДесять")->maxLength(), 10);
    EXPECT_EQ(value<QLineEdit>("МПДесять")->palette().color(QPalette::Base), QColor(255, 255, 192));
    EXPECT_NE(value<QLineEdit>("МПТекст")->palette().color(QPalette::Base), QColor(255, 255, 192));
    EXPECT_EQ(value<QLineEdit>("МППароль")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(value<QLineEdit>("МПЗапись")->maxLength(), 32767);
    EXPECT_EQ(value<QComboBox>("МПСписок")->property("Tag").toInt(), -1);
    EXPECT_EQ(value<QComboBox>("МПРедКомбо")->property("Tag").toInt(), 12);
    EXPECT_TRUE(value<QCheckBox>("МПДа")->isChecked());
    EXPECT_FALSE(value<QCheckBox>("МПНет")->isChecked());
    EXPECT_EQ(value<QDateTimeEdit>("МПДата")->date(), QDate::currentDate());
    ASSERT_NE(value<QPlainTextEdit>("МПМного"), nullptr);
    auto* model = qobject_cast<editor::pages::FlexGridModel*>(value<QTableView>("МПТаблица")->model());
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->fixedTextGrey());

    // The widgets show what code writes into the record.
    ASSERT_TRUE(w->Элемент(row("МПТекст")).setText(QStringLiteral("abc")));
    EXPECT_EQ(value<QLineEdit>("МПТекст")->text(), "abc");

    // The second tab's come when it is shown.
    EXPECT_EQ(part("МПЛогин", 0), nullptr);
    EXPECT_TRUE(w->Элемент(row("МПЛогин")).isControl()); // its value is there all the same
    w->TS1()->setCurrentIndex(1);
    EXPECT_EQ(w->ShownSectionKey, "Отправка");
    ASSERT_NE(part("МПЛогин", 0), nullptr);
    EXPECT_NE(w->pageWidget(1, 1), nullptr);
    test::screenshot(*w, "nested_field_controls");
}

TEST_F(NestedControls, FloatingCellEditorsAreTheWindowsCellEditing)
{
    const int listColumn = 0; // "МПТаблица/Вид"
    ASSERT_NE(w->CmT(listColumn), nullptr);
    EXPECT_EQ(w->CmT(3), nullptr); // the list column that is not shown
    EXPECT_TRUE(w->CmT(listColumn)->isHidden());
    EXPECT_EQ(w->CmT(listColumn)->parentWidget(), w->Frame1());

    // GetCellEditor by editor kind and column record: a list column, whatever its list holds,
    // has its own combo.
    struct Case {
        int kind, column;
        QComboBox* editor;
    };
    const Case cases[] = {
        {0, 0, w->CmU2()}, {10, listColumn, w->CmT(listColumn)}, {2, 0, w->ICm1(2)},
        {4, 0, w->CmU2()}, {20, listColumn, w->CmU2()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w->GetCellEditor(c.kind, c.column), c.editor) << c.kind << " " << c.column;
    QComboBox* own = w->GetCellEditor(10, 5);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, w->CmU2());
    EXPECT_EQ(w->GetCellEditor(10, 5), own);

    // Element codes: the list editors in set 10 by their column record; single editors none.
    EXPECT_EQ(frmMDMulti::ElementCodeOfControl(w->CmT(listColumn)), 270000 + listColumn);
    EXPECT_EQ(frmMDMulti::ElementCodeOfControl(w->ICm1(3)), 3);
    EXPECT_EQ(frmMDMulti::ElementCodeOfControl(w->CmU2()), -1);
    EXPECT_EQ(frmMDMulti::ElementCodeOfControl(w->txtEdit()), -1);

    // Hiding them: the text editor enabled, unlocked and 32767 long again.
    QLineEdit* text = w->txtEdit();
    text->show();
    text->setEnabled(false);
    text->setReadOnly(true);
    text->setMaxLength(5);
    w->CmT(listColumn)->show();
    w->УбратьКомбо();
    EXPECT_TRUE(text->isHidden());
    EXPECT_TRUE(text->isEnabled());
    EXPECT_FALSE(text->isReadOnly());
    EXPECT_EQ(text->maxLength(), 32767);
    EXPECT_TRUE(w->CmT(listColumn)->isHidden());

    // The field buttons of set 1 and the text editor.
    part("МПФайл", 3)->show();
    text->show();
    text->setMaxLength(5);
    w->HideFieldButtons();
    EXPECT_TRUE(part("МПФайл", 3)->isHidden());
    EXPECT_TRUE(text->isHidden());
    EXPECT_EQ(text->maxLength(), 32767);

    // Cells clamps into the data cells, the row first.
    document::FlexGrid* g = w->Элемент(row("МПТаблица")).grid();
    ASSERT_NE(g, nullptr);
    g->setRows(4);
    g->setCols(3);
    frmMDMulti::Cells(*g, 0, 0);
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(1, 1));
    frmMDMulti::Cells(*g, 99, 99);
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(3, 2));
}

TEST_F(NestedControls, ResetDropsTheWidgetsAndTheBuildMakesThemAgain)
{
    const int code = row("МПФайл");
    ASSERT_NE(part("МПФайл", 3), nullptr);
    w->ResetControls();
    EXPECT_TRUE(w->Элемент(code, 3).isNothing());
    EXPECT_EQ(w->pageWidget(0, 1), nullptr);
    EXPECT_EQ(w->CmT(0), nullptr);
    EXPECT_EQ(test::tabsOf(w->TS1()), (QStringList{"Настройки", "Отправка"}));

    // Copy 1 not added: its grid's fixed cells grey. Copy 31 lies in the second control set.
    document::SectionCopyTables& t = w->record().document().sectionCopies();
    t.setAdded(0, 1, false);
    t.setCopyCount(0, 31);
    t.setAdded(0, 31, true);
    w->FillSectionGrid(false, 0);
    EXPECT_EQ(test::tabsOf(w->TS1()), (QStringList{"Настройки (31)", "Отправка"}));
    EXPECT_EQ(w->TS1()->tabToolTip(1), "Настройки отправки на портал Росреестра");
    ASSERT_NE(w->CmT(0), nullptr);
    w->makeFieldControls(0, 31);
    QWidget* far = part("МППуть", 0, 31);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(document::elementCode(31, row("МППуть")), 30005);
    EXPECT_EQ(far->objectName(), "Text2");
    EXPECT_EQ(frmMDMulti::ElementCodeOfControl(far), 30005);
    t.setCopyCount(0, 1);
    w->FillSectionGrid(false, 0);
    w->makeFieldControls(0, 1);
    auto* view = qobject_cast<QTableView*>(part("МПТаблица", 0));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(qobject_cast<editor::pages::FlexGridModel*>(view->model())->fixedTextGrey());
}
