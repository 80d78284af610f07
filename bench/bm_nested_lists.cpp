// The nested-record editor's combo list file of 10,000 lines: read into a record's combos, and
// a save against it (every item already there but one).
#include "frame/list_files.h"
#include "nested-editor/editing/record_files.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "platform/text_codec.h"

#include <QFile>

#include <benchmark/benchmark.h>

using namespace kvx;
namespace ed = nested_editor::editing;

namespace {

// listFile() deals its lines out to the combos in turn, so each combo ends up with Lines / Combos
// = 1,000 items. The check after the timed loop relies on Lines being a multiple of Combos.
constexpr int Combos = 10;
constexpr int Lines = 10000;

// A settings tab of ten free combos.
const nested_editor::RecordTables& comboTables()
{
    static const nested_editor::RecordTables t = [] {
        QString fields;
        for (int i = 0; i < Combos; ++i) {
            // The list starts as Width empty strings, so the fields not set below stay empty yet
            // keep their place in the joined record.
            QStringList f(nested_editor::field::Width);
            f[nested_editor::field::sRM] = QStringLiteral("Настройки");
            f[nested_editor::field::sIM] = QStringLiteral("МПСписок%1").arg(i);
            f[nested_editor::field::sEM] = QStringLiteral("Комбо");
            f[nested_editor::field::iHM] = QStringLiteral("1");
            // The last field gets its closing apostrophe too, so the next combo's record can
            // follow directly.
            fields += f.join(u'\'') + u'\'';
        }
        return nested_editor::RecordTables::fromTexts(fields, {}, {});
    }();
    return t;
}

QByteArray listFile()
{
    QStringList lines{frame::listFileHeader()};
    for (int n = 0; n < Lines; ++n)
        lines << frame::listFileLine({QStringLiteral("Настройки"), QStringLiteral("МПСписок%1").arg(n % Combos)},
                                     QStringLiteral("Значение списка номер %1, \"в кавычках\"").arg(n));
    return platform::TextCodec::encodeLines(lines);
}

void put(const QByteArray& bytes)
{
    QFile f(ed::comboListFilePath());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

std::unique_ptr<nested_editor::NestedRecord> openRecord()
{
    nested_editor::services() = {};
    nested_editor::NestedEditorParameters p;
    p.sRVers = QStringLiteral("Настройки");
    p.rejim = true;
    auto r = std::make_unique<nested_editor::NestedRecord>(p, comboTables());
    r->DefineRecordKinds();
    r->ResetControls();
    r->FillSectionGrid(false, 0);
    return r;
}

} // namespace

static void BM_NestedListFiles(benchmark::State& state)
{
    const QByteArray file = listFile();
    put(file);
    const std::unique_ptr<nested_editor::NestedRecord> r = openRecord();
    const bool save = state.range(0) == 1;
    // A save needs the combos to hold the file's items first, so they are read once before timing
    // starts.
    if (save)
        ed::ОткрытьСписки(*r, false, 0);
    int n = 0;
    for (auto _ : state) {
        if (save) {
            state.PauseTiming();
            // The file is put back before each save, and the counter gives combo 0 a text not used
            // in an earlier pass, so each pass has one new item to add.
            put(file);
            r->Элемент(0).setText(QStringLiteral("Новое значение %1").arg(++n));
            state.ResumeTiming();
            ed::СохранитьСписки(*r);
        } else {
            state.PauseTiming();
            // Emptied combos make each pass a full read, not one on top of the previous items.
            for (int i = 0; i < Combos; ++i)
                r->Элемент(i).setItems({});
            state.ResumeTiming();
            ed::ОткрытьСписки(*r, false, 0);
        }
    }
    if (r->Элемент(0).items().size() != Lines / Combos)
        state.SkipWithError("the combos did not get their items");
    state.SetLabel(save ? "save against the file" : "read into the combos");
    nested_editor::services() = {};
}
BENCHMARK(BM_NestedListFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
