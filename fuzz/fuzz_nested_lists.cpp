// Random bytes as the nested-record editor's two list files (split at the first NUL byte): read
// into a record's combos and list columns, then saved again with a value typed. Nothing may
// crash, and each file keeps every old byte in its place: a save only appends.
#include "frame/list_files.h"
#include "fuzz_check.h"
#include "fuzz_program.h"
#include "nested-editor/editing/record_files.h"
#include "nested-editor/editing/services.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "platform/text_codec.h"

#include <QFile>
#include <QMap>

#include <cstdint>

using namespace kvx;
namespace ed = nested_editor::editing;

namespace {

// Builds one table record from pairs of cell index and text. Cells without a pair stay empty, each
// index must be below width, and the closing apostrophe lets records be added end to end.
QString record(int width, std::initializer_list<std::pair<int, const char*>> items)
{
    QStringList r(width);
    for (const auto& [i, text] : items)
        r[i] = QString::fromUtf8(text);
    return r.join(u'\'') + u'\'';
}

// List columns held in memory, keyed by column number. A column exists once it has a key, even
// with no items; setItems and addItem create the key, while items gives an empty list for an
// unknown column.
struct Lists : frame::ColumnListEditors {
    QMap<int, QStringList> lists;
    bool exists(int j) const override { return lists.contains(j); }
    QStringList items(int j) const override { return lists.value(j); }
    void setItems(int j, const QStringList& items) override { lists[j] = items; }
    void addItem(int j, const QString& item) override { lists[j].append(item); }
};

struct State {
    nested_editor::RecordTables tables;
    State()
    {
        fuzzProgramPrompts();
        namespace nf = nested_editor::field;
        namespace nc = nested_editor::column;
        // The records opened below are of "Настройки", which has a combo and a table with one list
        // column. The combo "МПАдрес" belongs to another section.
        tables = nested_editor::RecordTables::fromTexts(
            record(nf::Width, {{nf::sRM, "Настройки"}, {nf::sIM, "МПВид"}, {nf::sEM, "Комбо"}, {nf::iHM, "1"}})
                + record(nf::Width,
                         {{nf::sRM, "Настройки"}, {nf::sIM, "МПТаблица"}, {nf::sEM, "Таблица"}, {nf::iHM, "3"}})
                + record(nf::Width, {{nf::sRM, "Отправка"}, {nf::sIM, "МПАдрес"}, {nf::sEM, "Комбо"}, {nf::iHM, "1"}}),
            record(nc::Width, {{nc::sZtM, "Настройки"},
                               {nc::sRtM, "МПТаблица"},
                               {nc::sItM, "МПТаблица/Вид"},
                               {nc::iWtM, "50"},
                               {nc::ICmm, "10"}}),
            {});
        // Services are emptied before registering, so that only what registerServices sets is in
        // place.
        nested_editor::services() = {};
        ed::registerServices();
    }
};

State& state()
{
    static State s;
    return s;
}

void put(const QString& path, QByteArrayView bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes.data(), bytes.size());
}

// A file that can't be opened reads as empty, which fails the prefix check below whenever the
// input for that file had bytes.
QByteArray get(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    State& s = state();
    const QByteArrayView all(reinterpret_cast<const char*>(data), qsizetype(size));
    // Only the first NUL splits: "a", NUL, "b", NUL, "c" gives "a" for the combos and the rest,
    // its NUL included, for the columns. Without a NUL the column file is empty.
    const qsizetype nul = all.indexOf('\0');
    const QByteArrayView combos = nul < 0 ? all : all.first(nul);
    const QByteArrayView columns = nul < 0 ? QByteArrayView() : all.sliced(nul + 1);
    // Both files are rewritten even when their part is empty, so nothing appended by an earlier
    // run remains.
    put(ed::comboListFilePath(), combos);
    put(ed::columnListFilePath(), columns);

    nested_editor::NestedEditorParameters p;
    p.sRVers = QStringLiteral("Настройки");
    p.rejim = true;
    nested_editor::NestedRecord r(p, s.tables);
    r.DefineRecordKinds();
    r.ResetControls();
    r.FillSectionGrid(false, 0);
    Lists lists;
    // Indexing inserts an empty list, so that exists(0) is true before the lists are opened.
    lists.lists[0];
    ed::ОткрытьСпискиТаблиц(r, &lists);

    // No more items than the file has lines.
    const qsizetype lines = combos.count('\n') + combos.count('\r') + 1;
    // An upper bound, not a line count: "a", CR, LF, "b" allows three items, as CR and LF count
    // separately and one is added for a last line without an end.
    CHECK(r.Элемент(0).items().size() <= lines);
    CHECK(lists.lists.value(0).size() <= columns.count('\n') + columns.count('\r') + 1);

    // The typed value has a comma and quotes, and the added item has blanks at both ends, so the
    // save also meets text that needs care in a list file.
    r.Элемент(0).setText(QStringLiteral("новое, \"значение\""));
    lists.addItem(0, QStringLiteral(" графа "));
    ed::СохранитьСписки(r);
    ed::СохранитьСпискиТаблиц(r, &lists);
    const QByteArray header = platform::TextCodec::encode(frame::listFileHeader());
    // The views point into the fuzzer's input, not the files, so they still hold the old bytes
    // after the save.
    const std::pair<QString, QByteArrayView> files[] = {{ed::comboListFilePath(), combos},
                                                        {ed::columnListFilePath(), columns}};
    QByteArray saved[2];
    for (int i = 0; i < 2; ++i) {
        saved[i] = get(files[i].first);
        CHECK(saved[i].startsWith(files[i].second));
        // Every file starts with an empty prefix, so for empty input the check above proves
        // nothing; here the saved file must start with the header.
        CHECK(!files[i].second.isEmpty() || saved[i].startsWith(header));
    }
    // Saved again with nothing new, the files stay as they are.
    ed::СохранитьСписки(r);
    ed::СохранитьСпискиТаблиц(r, &lists);
    for (int i = 0; i < 2; ++i)
        CHECK(get(files[i].first) == saved[i]);
    return 0;
}
