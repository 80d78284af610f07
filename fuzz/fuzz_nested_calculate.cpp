// Random texts in a nested record's fields and tables (a declarant's XML among them), in the
// main window's fields the request reads and as the register's numbers, then
// F9 on one row of the dispatch with the questions answered either way: it never crashes, and
// nothing but the row's field (and, for the default declarant, the declarant record) changes.
#include "frame/names.h"
#include "fuzz_check.h"
#include "fuzz_program.h"
#include "fuzz_project.h"
#include "nested-editor/editing/calculate.h"
#include "platform/settings_store.h"
#include "support/nested_calculate_rows.h"

#include <cstdint>

using namespace kvx;

namespace {

// Every value of the record, by field row: a table's cells, a field's text and tick.
QStringList snapshot(nested_editor::NestedRecord& record)
{
    QStringList values;
    for (int r = 0; r < int(record.sIM().size()); ++r) {
        const document::ElementHandle h = record.Элемент(r, 0);
        QString v = h.text() + u'\x1e' + (h.checked() ? u'1' : u'0');
        if (const document::FlexGrid* g = h.grid())
            for (int i = 0; i < g->rows(); ++i)
                for (int c = 0; c < g->cols(); ++c)
                    v += u'\x1e' + g->textMatrix(i, c);
        values << v;
    }
    return values;
}

QString mainValues(document::Document& doc)
{
    QString v;
    for (const char* id : {"ТЛКадНомер", "ХКадНомер", "ХКадНомерРанееЗУ"}) {
        const int row = doc.definitions().НомерЗакладки(QString::fromUtf8(id));
        const document::ElementHandle h = doc.Элемент(row, 0);
        v += h.text() + u'\x1e';
        if (const document::FlexGrid* g = h.grid())
            for (int r = 0; r < g->rows(); ++r)
                for (int c = 0; c < g->cols(); ++c)
                    v += g->textMatrix(r, c) + u'\x1e';
    }
    return v;
}

struct Parts {
    QStringList list;
    qsizetype next = 0;
    QString take() { return list.isEmpty() ? QString() : list[next++ % list.size()]; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > 20000)
        return 0;
    platform::ScriptedPrompts& prompts = fuzzProgramPrompts();
    prompts.clear();
    // One project and one opener of each version, made once: the fields read are set anew below.
    static const int versions[] = {2, 3, 6, 33, 63};
    static FuzzProject projects[5];
    static std::unique_ptr<test::NestedCalculateOpener> openers[5];
    const int v = data[0] % 5;
    FuzzProject& main = projects[v];
    // The settings once: each write goes to the disk.
    static const bool settings = [] {
        const auto save = [](const char* key, const char* value) {
            platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), QString::fromUtf8(key),
                                          QString::fromUtf8(value));
        };
        save("МПЗаявлениеОКУ", "Управление");
        save("МПЗаявительСвед", "Иванов Иван");
        save("МПЗаявительСведXML", "<Declarant><Person><E-mail>p@example.ru</E-mail></Person></Declarant>");
        save("МПОтправительНаим", "ООО");
        return true;
    }();
    (void)settings;
    if (!openers[v]) {
        main.start(versions[v]);
        openers[v] = std::make_unique<test::NestedCalculateOpener>(versions[v]);
    }
    const test::NestedCalculateRow& row = test::NestedCalculateRows[data[1] % test::NestedCalculateRowCount];
    Parts parts{QString::fromUtf8(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3)).split(u'\x1f')};

    const std::unique_ptr<nested_editor::NestedRecord> record = openers[v]->open(row);
    CHECK(record != nullptr);
    const int target = record->НомерЗакладки(QString::fromUtf8(row.target));
    CHECK(target >= 0);

    // The record's own fields and tables, then the main fields and the settings.
    for (int r = 0; r < int(record->sIM().size()); ++r) {
        const document::ElementHandle h = record->Элемент(r, 0);
        if (document::FlexGrid* g = h.grid()) {
            g->setRows(1 + int(parts.take().size() % 4));
            for (int i = 1; i < g->rows(); ++i)
                for (int c = 1; c < g->cols(); ++c)
                    g->setTextMatrix(i, c, parts.take());
        } else if (record->sEM()[r] == document::kinds::CheckYes || record->sEM()[r] == document::kinds::CheckNo) {
            h.setChecked(parts.take().size() % 2 == 1);
        } else {
            h.setText(parts.take());
        }
    }
    for (const char* id : {"ТЛКадНомер", "ХКадНомер", "ХКадНомерРанееЗУ"}) {
        const document::ElementHandle h = main.doc->Элемент(main.defs.НомерЗакладки(QString::fromUtf8(id)), 0);
        if (document::FlexGrid* g = h.grid()) {
            g->setRows(1 + int(parts.take().size() % 4));
            for (int i = 1; i < g->rows(); ++i)
                for (int c = 1; c < g->cols(); ++c)
                    g->setTextMatrix(i, c, parts.take());
        } else {
            h.setText(parts.take());
        }
    }
    const QString numbers = parts.take();

    nested_editor::editing::NestedCalculationSources sources;
    sources.main = main.doc.get();
    sources.suspendedRequests = [&]() -> std::optional<QStringList> {
        if (data[2] & 4)
            return std::nullopt;
        return numbers.isEmpty() ? QStringList() : numbers.split(u',');
    };
    prompts.answer(data[2] & 1 ? platform::Answer::Ok : platform::Answer::Cancel);
    prompts.answer(data[2] & 2 ? platform::Answer::Yes : platform::Answer::No);

    const QStringList before = snapshot(*record);
    const QString mainBefore = mainValues(*main.doc);
    calculation::CalculationContext ctx = nested_editor::editing::recordContext(*record);
    nested_editor::editing::Расчет(*record, target, sources, ctx);
    const QStringList after = snapshot(*record);
    CHECK(before.size() == after.size());
    const int declarant = record->НомерЗакладки(QStringLiteral("Requests_GZK_Realty/Declarant"));
    const bool defaultDeclarant = QString::fromUtf8(row.target) == u"Requests_GZK_Realty/ReqЗаявительСвед";
    for (int r = 0; r < int(before.size()); ++r)
        CHECK(r == target || (defaultDeclarant && r == declarant) || before[r] == after[r]);
    CHECK(mainValues(*main.doc) == mainBefore);
    return 0;
}
