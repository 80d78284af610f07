// The nested-record editor's own files: the combo and column list files (appended, never
// rewritten; read into the record's own kind), the grid-size file (sizes and widths, other
// kinds' lines kept) and the tab values in the settings store.
#include "../record_fixture.h"
#include "frame/list_files.h"
#include "frame/names.h"
#include "frame/stored_text.h"
#include "nested-editor/editing/record_files.h"
#include "nested-editor/editing/services.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/text_codec.h"
#include "support/cp1251.h"
#include "support/texts.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

using namespace kvx;
using nested_editor::NestedRecord;
namespace ed = nested_editor::editing;

namespace {

// Two settings tabs, each with a free combo, and a table with a free list column, a list column
// bound to a list and a plain one.
const nested_editor::RecordTables& fileTables()
{
    using test::nestedColumn;
    using test::nestedField;
    namespace nf = nested_editor::field;
    static const nested_editor::RecordTables t = nested_editor::RecordTables::fromTexts(
        QStringList{
            nestedField("Настройки", "МПВид", "Вид", "Комбо"),
            nestedField("Настройки", "МППол", "Пол", "Комбо", {{nf::idCSM, "sSex"}}),
            nestedField("Настройки", "МПИмя", "Имя", "Текст"),
            nestedField("Настройки", "МППутьПлана", "Папка плана", "Текст"),
            nestedField("Настройки", "МПФлаг", "Флаг", "ГалочкаНет"),
            nestedField("Настройки", "МПТаблица", "Таблица", "Таблица", {{nf::iHM, "3"}}),
            nestedField("Отправка", "МПАдрес", "Адрес", "Комбо"),
            nestedField("Отправка", "МПЛогин", "Логин", "Текст"),
        }
            .join(QString()),
        QStringList{
            nestedColumn("Настройки", "МПТаблица", "МПТаблица/Вид", "40", "10"),
            nestedColumn("Настройки", "МПТаблица", "МПТаблица/Пол", "30", "10", "sSex"),
            nestedColumn("Настройки", "МПТаблица", "МПТаблица/Имя", "30", ""),
            nestedColumn("Настройки", "МПТаблица", "МПТаблица/Нет", "-1", ""),
        }
            .join(QString()),
        QStringList{
            test::recordText(test::nl::Width,
                             {{test::nl::sIdSprM, "sSex"}, {test::nl::sKodXMLM, "M"}, {test::nl::sTSprM, "Мужской"}}),
        }
            .join(QString()));
    return t;
}

// The list editors of the record's list columns, as plain lists.
struct ListStore : frame::ColumnListEditors {
    QMap<int, QStringList> lists;
    bool exists(int j) const override { return lists.contains(j); }
    QStringList items(int j) const override { return lists.value(j); }
    void setItems(int j, const QStringList& items) override { lists[j] = items; }
    void addItem(int j, const QString& item) override { lists[j].append(item); }
};

struct StatusView : nested_editor::NestedRecordView {
    QStringList status;
    void showStatus(const QString& text) override { status << text; }
};

QString read(const QString& path)
{
    const std::optional<QByteArray> b = platform::Files().readBytes(path);
    return b ? platform::TextCodec::decode(*b) : QStringLiteral("<missing>");
}

void write(const QString& path, const char* utf8)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(S1251(utf8));
}

const QString Header = frame::ListFileMarker + QStringLiteral(",\"583\",\"") + frame::versionText() + u'"';

} // namespace

struct RecordFiles : testing::Test {
    StatusView view;
    std::unique_ptr<NestedRecord> r;
    ListStore lists;

    void SetUp() override
    {
        nested_editor::services() = {};
        ed::registerServices();
        for (const QString& p :
             {ed::comboListFilePath(), ed::comboListBackupPath(), ed::columnListFilePath(), ed::columnListBackupPath(),
              nested_editor::nestedGridSizeFilePath(), ed::gridSizeBackupPath()})
            QFile::remove(p);
        open();
    }
    void TearDown() override { nested_editor::services() = {}; }

    // A fresh window's record on the tables, with `copies` copies of "Настройки" added.
    void open(int copies = 1, const nested_editor::RecordTables& tables = fileTables())
    {
        r = std::make_unique<NestedRecord>(test::settingsParameters(), tables);
        r->setView(&view);
        ASSERT_FALSE(r->DefineRecordKinds());
        r->ResetControls();
        r->document().sectionCopies().setCopyCount(0, copies);
        for (int c = 1; c <= copies; ++c)
            r->document().sectionCopies().setAdded(0, c, true);
        r->FillSectionGrid(false, 0);
        lists.lists.clear();
        for (int j = 0; j < int(r->ICmm().size()); ++j)
            if (r->ICmm()[j] == u"10" && r->iWtM()[j] != -1)
                lists.lists[j];
    }
    document::ElementHandle field(const char* id, int copy = 1)
    {
        return r->Элемент(document::elementCode(copy, r->НомерЗакладки(QString::fromUtf8(id))));
    }
    int column(const char* id) const { return int(r->sItM().indexOf(QString::fromUtf8(id))); }
};

TEST_F(RecordFiles, ComboListFirstSaveThenNothingNew)
{
    field("МПВид").setItems({QStringLiteral("  Первый "), QStringLiteral("-"), QStringLiteral("   ")});
    field("МПВид").setText(QStringLiteral(" Второй "));
    field("МППол").setText(QStringLiteral("Мужской")); // bound to a list: never saved
    field("МПАдрес").setText(QStringLiteral("Первый"));
    ed::СохранитьСписки(*r);
    const QString first = Header
                          + QStringLiteral("\r\n\"Настройки\",\"МПВид\",\"Первый\"\r\n"
                                           "\"Настройки\",\"МПВид\",\"Второй\"\r\n"
                                           "\"Отправка\",\"МПАдрес\",\"Первый\"\r\n");
    EXPECT_EQ(read(ed::comboListFilePath()), first);
    EXPECT_EQ(read(ed::comboListBackupPath()), "<missing>");

    // Nothing new: the file stays as it was and the backup is a copy of it.
    field("МПВид").setText(QStringLiteral("Первый"));
    ed::СохранитьСписки(*r);
    EXPECT_EQ(read(ed::comboListFilePath()), first);
    EXPECT_EQ(read(ed::comboListBackupPath()), first);

    // Something new: the backup is the file before this save.
    field("МПВид").setText(QStringLiteral("Третий"));
    ed::СохранитьСписки(*r);
    EXPECT_EQ(read(ed::comboListFilePath()), first + QStringLiteral("\"Настройки\",\"МПВид\",\"Третий\"\r\n"));
    EXPECT_EQ(read(ed::comboListBackupPath()), first);
}

TEST_F(RecordFiles, ItemsComeBackUnchanged)
{
    const QString items[] = {QStringLiteral("ООО \"Рога, копыта\""), QStringLiteral("строка 1\r\nстрока 2"),
                             QStringLiteral("a,b,,c"), QStringLiteral("\"")};
    for (const QString& item : items) {
        field("МПВид").setText(item);
        ed::СохранитьСписки(*r);
    }
    EXPECT_TRUE(read(ed::comboListFilePath()).contains(QStringLiteral("\"ООО \"\"Рога, копыта\"\"\"\r\n")));
    EXPECT_TRUE(read(ed::comboListFilePath()).contains(QStringLiteral("\"строка 1<ENTER>строка 2\"\r\n")));
    open();
    EXPECT_EQ(field("МПВид").items(), QStringList(std::begin(items), std::end(items)));
    // The stored-text rule: a typed "<ENTER>" reads back as a line break.
    field("МПВид").setText(QStringLiteral("a<ENTER>b"));
    ed::СохранитьСписки(*r);
    open();
    EXPECT_EQ(field("МПВид").items().last(), "a\r\nb");
}

TEST_F(RecordFiles, ReadersOfBadAndOddFiles)
{
    // A header without the marker: the status text and nothing read; later saves append.
    write(ed::comboListFilePath(), "\"Другое\",\"583\"\r\n\"Настройки\",\"МПВид\",\"Старое\"\r\n");
    open();
    EXPECT_TRUE(field("МПВид").items().isEmpty());
    EXPECT_EQ(view.status.value(0), "Некорректная структура файла списков.");
    field("МПВид").setText(QStringLiteral("Новое"));
    ed::СохранитьСписки(*r);
    EXPECT_EQ(read(ed::comboListFilePath()),
              QStringLiteral("\"Другое\",\"583\"\r\n\"Настройки\",\"МПВид\",\"Старое\"\r\n"
                             "\"Настройки\",\"МПВид\",\"Новое\"\r\n"));

    // An empty line in the middle is passed over; short lines, unknown fields and lines of
    // another section's field are skipped; keys and ids are found ignoring case. A last line
    // without its line end is kept whole, and lines are compared whole when saving.
    view.status.clear();
    write(ed::comboListFilePath(), "\"Сорвин:DovAdevEvevedize\"\r\n"
                                   "\"Настройки\",\"МПВид\",\"один\"\r\n"
                                   "\r\n"
                                   "\"Настройки\",\"МПВид\",\"два\"\r\n"
                                   "\"Настройки\",\"МПВид\"\r\n"
                                   "\"Настройки\",\"МПВид\",\"\"\r\n"
                                   "\"Настройки\",\"МПНет\",\"x\"\r\n"
                                   "\"Отправка\",\"МПВид\",\"чужое\"\r\n"
                                   "\"настройки\",\"мпвид\",\"три\"\r\n"
                                   "\"Настройки\",\"МПВид\",\"четыре\"");
    open();
    EXPECT_EQ(field("МПВид").items(), (QStringList{"один", "два", "три", "четыре"}));
    EXPECT_TRUE(view.status.isEmpty());
    field("МПВид").setText(QStringLiteral("пять"));
    ed::СохранитьСписки(*r);
    EXPECT_TRUE(read(ed::comboListFilePath())
                    .endsWith(QStringLiteral("\"четыре\"\r\n\"Настройки\",\"МПВид\",\"три\"\r\n"
                                             "\"Настройки\",\"МПВид\",\"пять\"\r\n")));
}

TEST_F(RecordFiles, OneSectionFillsItsLastCopyOnly)
{
    write(ed::comboListFilePath(), "\"Сорвин:DovAdevEvevedize\"\r\n"
                                   "\"Настройки\",\"МПВид\",\"вид\"\r\n"
                                   "\"Отправка\",\"МПАдрес\",\"адрес\"\r\n");
    open(3);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(field("МПВид", c).items(), QStringList{"вид"}) << c;
    for (int c = 1; c <= 3; ++c)
        field("МПВид", c).setItems({});
    field("МПАдрес").setItems({});

    ed::ОткрытьСписки(*r, true, 0);
    EXPECT_TRUE(field("МПВид", 1).items().isEmpty());
    EXPECT_TRUE(field("МПВид", 2).items().isEmpty());
    EXPECT_EQ(field("МПВид", 3).items(), QStringList{"вид"});
    EXPECT_TRUE(field("МПАдрес").items().isEmpty());
    // No equal-item test: a second call lists the item twice; a negative section reads nothing.
    ed::ОткрытьСписки(*r, true, 0);
    EXPECT_EQ(field("МПВид", 3).items(), (QStringList{"вид", "вид"}));
    ed::ОткрытьСписки(*r, true, -1);
    EXPECT_EQ(field("МПВид", 3).items().size(), 2);
}

TEST_F(RecordFiles, ColumnLists)
{
    const int free = column("МПТаблица/Вид");
    const int bound = column("МПТаблица/Пол");
    lists.setItems(free, {QStringLiteral(" с пробелами "), QString(), QStringLiteral("a, \"b\"")});
    lists.setItems(bound, {QStringLiteral("Мужской")});
    ed::СохранитьСпискиТаблиц(*r, &lists);
    EXPECT_EQ(read(ed::columnListFilePath()),
              Header
                  + QStringLiteral("\r\n"
                                   "\"Настройки\",\"МПТаблица\",\"МПТаблица/Вид\",\" с пробелами \"\r\n"
                                   "\"Настройки\",\"МПТаблица\",\"МПТаблица/Вид\",\"\"\r\n"
                                   "\"Настройки\",\"МПТаблица\",\"МПТаблица/Вид\",\"a, \"\"b\"\"\"\r\n"));

    // Read back trimmed, the empty item skipped, nothing twice; the file's lines of another
    // table's column and of a column not in the table reach nothing.
    QFile f(ed::columnListFilePath());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(S1251("\"Настройки\",\"МПТаблица\",\"МПТаблица/Вид\",\"с пробелами\"\r\n"
                  "\"Настройки\",\"МПТаблица\",\"МПТаблица/Чужая\",\"x\"\r\n"
                  "\"Отправка\",\"МПТаблица\",\"МПТаблица/Вид\",\"y\"\r\n"));
    f.close();
    open();
    lists.setItems(free, {QStringLiteral("a, \"b\"")});
    ed::ОткрытьСпискиТаблиц(*r, &lists);
    EXPECT_EQ(lists.items(free), (QStringList{"a, \"b\"", "с пробелами"}));
    EXPECT_TRUE(lists.items(bound).isEmpty());
}

TEST_F(RecordFiles, MissingFilesRunTheEmptyDefaults)
{
    field("МПВид").setItems({QStringLiteral("свой")});
    ed::ОткрытьСписки(*r, false, 0);
    lists.setItems(column("МПТаблица/Вид"), {QStringLiteral("свой")});
    ed::ОткрытьСпискиТаблиц(*r, &lists);
    EXPECT_EQ(field("МПВид").items(), QStringList{"свой"});
    EXPECT_EQ(lists.items(column("МПТаблица/Вид")), QStringList{"свой"});
    EXPECT_TRUE(view.status.isEmpty());
}

TEST_F(RecordFiles, GridSizeFile)
{
    // Lines of a kind this window does not hold, size and width lines mixed, and a width line
    // of this window's table that no longer differs enough.
    write(nested_editor::nestedGridSizeFilePath(),
          "\"Clients\",\"Clients/Person\",\"Clients/Person/FamilyName\",\"20\"\r\n"
          "\"Размер\",\"Clients/Person\",\"7\"\r\n"
          "\"Настройки\",\"МПТаблица\",\"МПТаблица/Имя\",\"60\"\r\n"
          "\"Размер\",\"МПИмя\",\"4\"\r\n");
    open();
    const int table = r->НомерЗакладки(QStringLiteral("МПТаблица"));
    EXPECT_EQ(r->iHM()[r->НомерЗакладки(QStringLiteral("МПИмя"))], 4);
    EXPECT_EQ(r->iWtM()[column("МПТаблица/Имя")], 60);

    // The table 5 rows high; its first column 4 points wider than built in, the second 3.
    r->iHM()[table] = 5;
    r->iHM()[r->НомерЗакладки(QStringLiteral("МПИмя"))] = 1;
    document::FlexGrid& grid = *r->Элемент(table).grid();
    const double w = r->gridWidths().width(table);
    grid.setColWidth(1, int(std::lround(w * 0.44)));
    grid.setColWidth(2, int(std::lround(w * 0.33)));
    grid.setColWidth(3, int(std::lround(w * 0.30)));
    ed::СохранитьНастройки(*r);
    EXPECT_EQ(read(nested_editor::nestedGridSizeFilePath()),
              "\"Размер\",\"МПТаблица\",\"5\"\r\n"
              "\"Размер\",\"Clients/Person\",\"7\"\r\n"
              "\"Настройки\",\"МПТаблица\",\"МПТаблица/Вид\",\"44\"\r\n"
              "\"Clients\",\"Clients/Person\",\"Clients/Person/FamilyName\",\"20\"\r\n");
    EXPECT_TRUE(read(ed::gridSizeBackupPath()).contains("\"МПТаблица/Имя\",\"60\""));

    open();
    EXPECT_EQ(r->iHM()[table], 5);
    EXPECT_EQ(r->iWtM()[column("МПТаблица/Вид")], 44);
    EXPECT_EQ(r->iWtM()[column("МПТаблица/Пол")], 30);
    EXPECT_EQ(r->iWtM()[column("МПТаблица/Нет")], -1);

    // A width line under another record key, or a table id in another case, changes nothing.
    write(nested_editor::nestedGridSizeFilePath(), "\"Отправка\",\"МПТаблица\",\"МПТаблица/Пол\",\"10\"\r\n"
                                                   "\"Настройки\",\"мптаблица\",\"МПТаблица/Пол\",\"11\"\r\n"
                                                   "\"Настройки\",\"МПТаблица\",\"МПТаблица/Нет\",\"12\"\r\n");
    open();
    EXPECT_EQ(r->iWtM()[column("МПТаблица/Пол")], 30);
    EXPECT_EQ(r->iWtM()[column("МПТаблица/Нет")], -1);
}

TEST_F(RecordFiles, TabValuesInTheSettingsStore)
{
    const auto saved = [](const char* id) {
        return platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("Settings"), QString::fromUtf8(id));
    };
    for (const char* id : {"МПВид", "МПИмя", "МППутьПлана", "МПФлаг", "МПЛогин"})
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), QString::fromUtf8(id), {});
    ed::SavedSheetTables().clear();

    field("МПВид").setText(QStringLiteral("вид"));
    field("МПИмя").setText(QStringLiteral("имя"));
    field("МППутьПлана").setText(QStringLiteral("/папка"));
    field("МПФлаг").setChecked(true);
    document::FlexGrid& grid = *field("МПТаблица").grid();
    grid.setRows(3);
    grid.setTextMatrix(2, 1, QStringLiteral("-"));

    // The range ends at its last id; the plan folder is never stored.
    ed::СохранитьЛист(*r, QStringLiteral("Настройки"), QStringLiteral("МПВид"), QStringLiteral("МПИмя"));
    EXPECT_EQ(saved("МПВид"), "вид");
    EXPECT_EQ(saved("МПИмя"), "имя");
    EXPECT_EQ(saved("МПФлаг"), "");
    ed::СохранитьЛист(*r, QStringLiteral("Настройки"), QStringLiteral("МПИмя"), QStringLiteral("-1"));
    EXPECT_EQ(saved("МППутьПлана"), "");
    EXPECT_EQ(saved("МПФлаг"), "1");
    // A table with one cell of "-" adds all its rows, empty cells included.
    const QString table = QStringLiteral("\r\n|МПТаблица\r\n//////*//-////");
    EXPECT_EQ(ed::SavedSheetTables(), table);
    // An end id that names no field: no range, nothing saved.
    field("МПВид").setText(QStringLiteral("другой"));
    ed::СохранитьЛист(*r, QStringLiteral("Настройки"), QStringLiteral("МПВид"), QStringLiteral("МПНетТакого"));
    EXPECT_EQ(saved("МПВид"), "вид");
    EXPECT_EQ(ed::SavedSheetTables(), table);
    field("МПВид").setText(QStringLiteral("вид"));

    // A table of empty cells adds nothing; a section without an added copy saves nothing.
    grid.setTextMatrix(2, 1, QString());
    ed::СохранитьЛист(*r, QStringLiteral("Настройки"), QStringLiteral("МПТаблица"), QStringLiteral("-1"));
    EXPECT_EQ(ed::SavedSheetTables(), table);
    r->document().sectionCopies().setAdded(1, 1, false);
    field("МПЛогин").setText(QStringLiteral("логин"));
    ed::СохранитьЛист(*r, QStringLiteral("Отправка"), QStringLiteral("МПАдрес"), QStringLiteral("-1"));
    EXPECT_EQ(saved("МПЛогин"), "");

    // Loading: every copy with a tab; an empty stored value overwrites nothing.
    open(2);
    field("МПИмя", 2).setText(QStringLiteral("своё"));
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), QStringLiteral("МПИмя"), {});
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), QStringLiteral("МППутьПлана"),
                                  QStringLiteral("/чужая"));
    ed::ЗагрузитьЛист(*r, QStringLiteral("Настройки"), QStringLiteral("МПВид"), QStringLiteral("-1"));
    for (int c = 1; c <= 2; ++c) {
        EXPECT_EQ(field("МПВид", c).text(), "вид") << c;
        EXPECT_TRUE(field("МПФлаг", c).checked()) << c;
        EXPECT_EQ(field("МППутьПлана", c).text(), "") << c;
    }
    EXPECT_EQ(field("МПИмя", 2).text(), "своё");
}
