// The built-in records in the started program, as a new user meets them: the settings from the
// toolbar, the "Заполнить" of the record fields of a version-06 plan and a record cell of the
// source documents each open a window whose rows are their kind's records, in order.
#include "app/program_fixture.h"
#include "frame/names.h"
#include "modal_script.h"
#include "nested-editor/records/record_settings.h"
#include "platform/settings_store.h"
#include "support/screenshot.h"
#include "support/texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>

using namespace kvx;
using nested_editor::frmMDMulti;
namespace field = nested_editor::field;
namespace column = nested_editor::column;

namespace {

// The rows of some kinds in a built-in table, one item of each, kind after kind.
QStringList kindItems(const definitions::ParsedTable& t, int keyItem, const QStringList& kinds, int item)
{
    QStringList out;
    for (const QString& kind : kinds)
        for (int r = 0; r < t.records; ++r)
            if (t.columns[keyItem][r] == kind)
                out.append(t.columns[item][r]);
    return out;
}

// The window holds, after `header` rows of printed text, exactly the field and column records
// of its kinds, in table order.
void expectKindRecords(const nested_editor::NestedRecord& r, const QStringList& kinds, int header)
{
    const nested_editor::RecordTables& t = r.tables();
    EXPECT_EQ(r.pickedKind(), kinds.first());
    for (const auto& [item, window] :
         {std::pair{field::sIM, &r.sIM()}, std::pair{field::sCM, &r.sCM()}, std::pair{field::sEM, &r.sEM()},
          std::pair{field::shm, &r.shm()}, std::pair{field::idCSM, &r.idCSM()}})
        EXPECT_EQ(window->mid(header), kindItems(t.fields, field::sRM, kinds, item))
            << kinds.first().toStdString() << " item " << item;
    EXPECT_EQ(r.sItM(),
              kindItems(t.columns, column::sZtM, {nested_editor::firstKeyChange(kinds.first())}, column::sItM))
        << kinds.first().toStdString();
}

} // namespace

struct NestedRecordsProgram : test::ProgramTest {
    QAbstractButton* fillButton(const char* id) const
    {
        return qobject_cast<QAbstractButton*>(doc().widget(document::elementCode(1, row(id)), 3));
    }
    // The id of the main window's field that shows a record field's text.
    QString shownBy(const char* id) const
    {
        const definitions::DefinitionStore& d = doc().definitions();
        for (int r = row(id) + 1; r < d.fieldRowCount(); ++r)
            if (d.ListName[r] == QString::fromUtf8(id))
                return d.FieldId[r];
        return {};
    }
};

TEST_F(NestedRecordsProgram, SettingsShowTheirElevenAndTwentyTwoFields)
{
    mainwindow::Form1& w = start();
    bool seen = false;
    test::whenShown([&](frmMDMulti& settings) {
        seen = true;
        const nested_editor::NestedRecord& r = settings.record();
        EXPECT_EQ(r.sRM(), QStringList(11, QStringLiteral("Настройки")) + QStringList(22, QStringLiteral("Отправка")));
        expectKindRecords(r, {QStringLiteral("Настройки"), QStringLiteral("Отправка")}, 0);
        EXPECT_EQ(r.sIdSprM().count(QStringLiteral("dRegionsRF")), 87);
        test::screenshot(settings, "nested_builtin_settings");
        test::pressEscape(settings);
    });
    w.Toolbar1_ButtonClick(QStringLiteral("keyParameters"));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(test::prompts().texts().isEmpty());
}

// Both settings tabs build their fields: every field is reached by its code, filled from the
// store or in its initial state, and a tab's widgets come when it is shown.
TEST_F(NestedRecordsProgram, SettingsBuildTheFieldsOfBothTabs)
{
    mainwindow::Form1& w = start();
    int reached = 0;
    test::whenShown([&](frmMDMulti& settings) {
        nested_editor::NestedRecord& r = settings.record();
        for (int tab = 0; tab < 2; ++tab) {
            settings.TS1()->setCurrentIndex(tab);
            const QString key = settings.TS1()->tabData(tab).toString();
            for (int row = 0; row < int(r.sIM().size()); ++row) {
                if (r.sRM()[row] != key)
                    continue;
                SCOPED_TRACE(r.sIM()[row].toStdString());
                const QString& kind = r.sEM()[row];
                const document::ElementHandle value = settings.Элемент(row, 0);
                const auto* caption = qobject_cast<QWidget*>(settings.Элемент(row, 1).widget());
                ASSERT_NE(caption, nullptr);
                EXPECT_EQ(caption->property("text").toString(), kind == u"Исправить" ? QString() : r.sCM()[row]);
                EXPECT_EQ(settings.Элемент(row, 2).isControl(), !r.shm()[row].isEmpty());
                if (kind == u"ГалочкаДа" || kind == u"ГалочкаНет") {
                    // As stored (the tips window stores "ShowOnStart"), else the kind's default.
                    const QString stored =
                        platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("Settings"), r.sIM()[row],
                                                     kind == u"ГалочкаДа" ? QStringLiteral("1") : QStringLiteral("0"));
                    EXPECT_EQ(value.checked(), stored != u"0");
                } else if (kind == u"Текст" || kind == u"Комбо" || kind == u"Пароль" || kind == u"Выбор") {
                    // Nothing else stored: the installation's addresses and certificate alone.
                    EXPECT_EQ(value.text(), nested_editor::records::BuiltInSetting(r.sIM()[row]));
                }
                EXPECT_NE(value.widget(), nullptr);
                ++reached;
            }
        }
        // Both passwords are masked; the certificate keeps its chooser, though read-only, and
        // the trusted folder its own.
        for (const char* id : {"МППароль", "sendpassword"}) {
            const auto* password =
                qobject_cast<QLineEdit*>(settings.Элемент(r.НомерЗакладки(QString::fromUtf8(id)), 0).widget());
            ASSERT_NE(password, nullptr) << id;
            EXPECT_EQ(password->echoMode(), QLineEdit::Password) << id;
        }
        const auto* browse = qobject_cast<QAbstractButton*>(
            settings.Элемент(r.НомерЗакладки(QStringLiteral("ПапкаДоверенныхСертификатов")), 3).widget());
        ASSERT_NE(browse, nullptr);
        EXPECT_EQ(browse->text(), "Обзор...");
        EXPECT_TRUE(browse->isEnabled());
        const auto* choose = qobject_cast<QAbstractButton*>(
            settings.Элемент(r.НомерЗакладки(QStringLiteral("МПСертификат")), 3).widget());
        ASSERT_NE(choose, nullptr);
        EXPECT_EQ(choose->text(), "Выбрать...");
        EXPECT_TRUE(choose->isEnabled());
        test::pressEscape(settings);
    });
    w.Toolbar1_ButtonClick(QStringLiteral("keyParameters"));
    EXPECT_EQ(reached, 33);
    EXPECT_TRUE(test::prompts().texts().isEmpty());
}

TEST_F(NestedRecordsProgram, RecordFieldsOfAVersion06PlanOpenTheirKindsRecords)
{
    start();
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 6);
    const struct {
        const char* section;
        const char* objectKind; // "ХВидОбъекта" chosen first, when given
        const char* field;
        const char* kind;
        int header; // printed-text rows before the kind's own
        int columns;
    } cases[] = {
        {"Титульный", nullptr, "XMLЗаявлениеXML", "Requests_GZK_Realty", 0, 6},
        {"Титульный", nullptr, "ТЛЗаказчикXML", "Clients2017", 3, 15},
        {"Характеристики", nullptr, "НомерБезЭтажаXML", "PositionInObject", 3, 6},
        {"Характеристики", "Машино-место", "НомерБезЭтажаММXML", "PositionInObjectCar", 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        showSection(c.section); // may ask to add the section
        if (c.objectKind)
            ASSERT_TRUE(
                doc().Элемент(document::elementCode(1, row("ХВидОбъекта"))).setText(QString::fromUtf8(c.objectKind)));
        QAbstractButton* fill = fillButton(c.field);
        ASSERT_NE(fill, nullptr);
        ASSERT_TRUE(fill->isEnabled());
        const qsizetype prompted = test::prompts().texts().size();
        bool seen = false;
        test::whenShown([&](frmMDMulti& window) {
            seen = true;
            const nested_editor::NestedRecord& r = window.record();
            expectKindRecords(r, {QString::fromUtf8(c.kind)}, c.header);
            EXPECT_EQ(r.sItM().size(), c.columns);
            if (c.header > 0) {
                // The printed text is the main window's field that shows the record.
                EXPECT_EQ(r.sCM().first(), "Поля для печатного документа");
                EXPECT_EQ(r.sIM()[1], "NotXML_" + shownBy(c.field));
            } else {
                // The request begins with its bare caption: no id, no kind.
                EXPECT_EQ(r.sCM().first(), "! Сведения об отправителе");
                EXPECT_EQ(r.sIM().first() + r.sEM().first(), QString());
            }
            test::screenshot(window, c.kind);
            test::pressEscape(window);
        });
        fill->click();
        ASSERT_TRUE(seen); // a window that never came would leave its step waiting
        EXPECT_EQ(test::prompts().texts().mid(prompted), QStringList());
    }
}

TEST_F(NestedRecordsProgram, ARecordCellOfTheSourceDocumentsOpensItsKind)
{
    mainwindow::Form1& w = start();
    showSection("Исходные");
    const int table = document::elementCode(1, row("ИДДокументы"));
    ASSERT_NE(view(table), nullptr);
    clickCell(table, 1, 1);
    bool seen = false;
    test::whenShown([&](frmMDMulti& window) {
        seen = true;
        const nested_editor::NestedRecord& r = window.record();
        // One printed-text field per record column of the table between the two separators.
        expectKindRecords(r, {QStringLiteral("InputData/Documents/Document06")}, 4);
        EXPECT_EQ(r.sIM().mid(0, 4), (QStringList{"", "NotXML_ИДокНаим", "NotXML_ИДДРеквДокумента", ""}));
        EXPECT_TRUE(window.windowTitle().contains(" - строка 1 - ")) << window.windowTitle().toStdString();
        test::pressEscape(window);
    });
    const qsizetype prompted = test::prompts().texts().size();
    w.Toolbar1_ButtonClick(QStringLiteral("keyRed"));
    ASSERT_TRUE(seen);
    EXPECT_EQ(test::prompts().texts().mid(prompted), QStringList());
}

// The settings window lays out both tabs in two columns; the wheel scrolls the page and each
// tab keeps its position.
TEST_F(NestedRecordsProgram, SettingsLayOutBothTabsInTwoColumns)
{
    mainwindow::Form1& w = start();
    bool seen = false;
    test::whenShown([&](frmMDMulti& settings) {
        seen = true;
        nested_editor::NestedRecord& r = settings.record();
        for (int tab = 0; tab < 2; ++tab) {
            settings.TS1()->setCurrentIndex(tab);
            const QString key = settings.TS1()->tabData(tab).toString();
            const int half = settings.Frame1()->width() / 2;
            int shown = 0;
            for (int row = 0; row < int(r.sIM().size()); ++row) {
                if (r.sRM()[row] != key || !r.controlState(row, 1).shown)
                    continue;
                ++shown;
                SCOPED_TRACE(r.sIM()[row].toStdString());
                const QString& kind = r.sEM()[row];
                const auto* caption = qobject_cast<QWidget*>(settings.Элемент(row, 1).widget());
                ASSERT_NE(caption, nullptr);
                EXPECT_FALSE(caption->isHidden());
                EXPECT_LT(caption->geometry().right(), half);
                const auto* value = qobject_cast<QWidget*>(settings.Элемент(row, 0).widget());
                if (value && value != caption && !value->isHidden() && kind != u"Таблица" && kind != u"Разделитель")
                    EXPECT_GT(value->geometry().left(), half);
            }
            EXPECT_GT(shown, 3);
        }
        settings.TS1()->setCurrentIndex(0);
        const QSize size = settings.size();
        settings.resize(size.width(), 300);
        ASSERT_GE(settings.VS1()->maximum(), 2);
        test::wheel(settings.Frame1(), -1);
        test::wheel(settings.Frame1(), -1);
        EXPECT_EQ(settings.VS1()->value(), 2);
        settings.TS1()->setCurrentIndex(1);
        EXPECT_EQ(settings.VS1()->value(), 0);
        settings.TS1()->setCurrentIndex(0);
        EXPECT_EQ(settings.VS1()->value(), 2);
        settings.resize(size);
        test::pressEscape(settings);
    });
    w.Toolbar1_ButtonClick(QStringLiteral("keyParameters"));
    EXPECT_TRUE(seen);
}

// A record window: "keyPod" shows and hides the hint panel, and a resize keeps each column's
// share of its table.
TEST_F(NestedRecordsProgram, RecordWindowHintPanelAndColumnShares)
{
    start();
    showSection("Титульный");
    QAbstractButton* fill = fillButton("ТЛЗаказчикXML");
    ASSERT_NE(fill, nullptr);
    bool seen = false;
    test::whenShown([&](frmMDMulti& window) {
        seen = true;
        auto* pod = window.Toolbar1()->findChild<QAction*>(QStringLiteral("keyPod"));
        ASSERT_NE(pod, nullptr);
        pod->trigger();
        EXPECT_TRUE(window.Frm2()->isVisible());
        pod->trigger();
        EXPECT_FALSE(window.Frm2()->isVisible());

        const int table = int(window.record().sEM().indexOf(QStringLiteral("Таблица")));
        ASSERT_GE(table, 0);
        document::FlexGrid* grid = window.Элемент(table, 0).grid();
        ASSERT_NE(grid, nullptr);
        auto shares = [grid] {
            QList<double> out;
            double total = 0;
            for (int c = 1; c < grid->cols(); ++c)
                total += grid->colWidth(c);
            for (int c = 1; c < grid->cols(); ++c)
                out << (total > 0 ? grid->colWidth(c) / total : 0);
            return out;
        };
        const QList<double> before = shares();
        window.resize(window.width() + 200, window.height());
        const QList<double> after = shares();
        ASSERT_EQ(before.size(), after.size());
        for (int c = 0; c < int(before.size()); ++c)
            EXPECT_NEAR(before[c], after[c], 0.02) << c;
        test::screenshot(window, "nested_builtin_clients_laid_out");
        test::pressEscape(window);
    });
    fill->click();
    EXPECT_TRUE(seen);
}
