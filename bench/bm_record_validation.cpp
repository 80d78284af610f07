// Validating nested records as their save does: every field the save checks, its findings
// written into the saving protocol.
#include "document/document.h"
#include "document/element_codes.h"
#include "document/flex_grid.h"
#include "frame/protocol.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/record_fixture.h"
#include "nested-editor/records/record_load.h"
#include "nested-editor/records/record_validation.h"
#include "statement_fixture.h"

#include <benchmark/benchmark.h>

using namespace kvx;

namespace {

// The kinds of the fields the save validates.
bool validatedKind(const QString& kind)
{
    static const QStringList kinds = {
        QStringLiteral("Текст"),  QStringLiteral("Комбо"),  QStringLiteral("Таблица"), QStringLiteral("ТекстДата"),
        QStringLiteral("Обзор"),  QStringLiteral("Шрифт"),  QStringLiteral("Цвет"),    QStringLiteral("Исправить"),
        QStringLiteral("ТекстН"), QStringLiteral("Расчет"), QStringLiteral("Выбор"),   QStringLiteral("Пароль"),
    };
    return kinds.contains(kind);
}

// Walks the record's field list by index; sIM gives the field's name and sEM its kind at the same
// index, and that index is what the validation takes. Fields with an empty name, a name starting
// with NotXML_ or a kind outside the list above are passed over.
void validateAll(nested_editor::NestedRecord& record)
{
    for (int i = 0; i < record.sIM().size(); ++i) {
        const QString& id = record.sIM().at(i);
        if (!id.isEmpty() && !id.startsWith(QLatin1String("NotXML_")) && validatedKind(record.sEM().value(i)))
            nested_editor::records::ValidateRecord(record, i, true);
    }
}

// Fills both customer tables with the same number of rows and puts one fault in every tenth row of
// each: with 300 rows, rows 10, 20 and so on to 300 are faulty, 30 in a table.
void fillCustomers(nested_editor::NestedRecord& record, int rows)
{
    document::FlexGrid* persons = record.Элемент(record.НомерЗакладки(QStringLiteral("Clients/Person"))).grid();
    document::FlexGrid* organisations =
        record.Элемент(record.НомерЗакладки(QStringLiteral("Clients/Organization"))).grid();
    persons->setRows(rows + 1);
    organisations->setRows(rows + 1);
    for (int r = 1; r <= rows; ++r) {
        const bool faulty = r % 10 == 0;
        const QString n = QString::number(r);
        // A faulty person has an empty second value. The last two values belong together: the
        // fourth is the display text of a number, the fifth the XML holding the same digits.
        const QStringList person = {QStringLiteral("Иванов") + n, faulty ? QString() : QStringLiteral("Иван"),
                                    QStringLiteral("Иванович"), QStringLiteral("СНИЛС 123-456-789 01"),
                                    QStringLiteral("<GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>12345678901</SNILS>"
                                                   "</GroupSnils>")};
        // Value c goes to column c + 1, so column 0 is not written.
        for (int c = 0; c < person.size(); ++c)
            persons->setTextMatrix(r, c + 1, person[c]);
        // A faulty organisation has spaces inside its third value, "12 3456 7890", where a good
        // row has ten digits without a break.
        const QStringList organisation = {
            QStringLiteral("Российское юридическое лицо"), QStringLiteral("ООО «Кадастр ") + n + u'»',
            faulty ? QStringLiteral("12 3456 7890") : QStringLiteral("1234567890"), QStringLiteral("1027700132195")};
        for (int c = 0; c < organisation.size(); ++c)
            organisations->setTextMatrix(r, c + 1, organisation[c]);
    }
}

// Validates two records in each pass: customers, built empty and filled by hand with known faults,
// and a large statement loaded from a field of a parent document. Both are prepared before the
// timed loop, so only starting the protocol, validating and reading the counters are measured.
void BM_ValidateRecord(benchmark::State& state)
{
    nested_editor::NestedEditorParameters c;
    c.sRVers = QStringLiteral("Clients2017");
    c.formname = QStringLiteral("Заказчики");
    nested_editor::NestedRecord customers(c);
    if (customers.DefineRecordKinds()) {
        state.SkipWithError("no customers kind");
        return;
    }
    // The schema version is set before the empty record is built and validated.
    customers.definitions().SchemaVersionCode = 6;
    customers.buildEmptyRecord();
    fillCustomers(customers, 300);

    // The statement record gets a plain pointer to this document, so the document is declared
    // first and outlives it.
    test::MainDocument main;
    const int field = main.code("ТЛДокументXML");
    // The text must be in the field before LoadRecord runs; qMain below carries the code of this
    // same field.
    main.doc->Элемент(field).setText(bench::largeStatement());
    nested_editor::NestedEditorParameters p;
    p.sRVers = QStringLiteral("StatementGKN");
    p.formname = QStringLiteral("Заявление");
    p.qMain = field;
    p.kMain = main.code("ТЛДокумент");
    p.parentDocument = main.doc.get();
    nested_editor::NestedRecord statement(p);
    if (statement.DefineRecordKinds()) {
        state.SkipWithError("no statement kind");
        return;
    }
    nested_editor::records::LoadRecord(statement);

    int errors = 0;
    for (auto _ : state) {
        frame::ProtocolKind kind = frame::ProtocolKind::Derived;
        frame::WriteProtocol(true, {}, 0, 0, false, QStringLiteral("Заказчики"), false, true, false, -1, kind);
        validateAll(customers);
        validateAll(statement);
        // Read after both validations, so the number covers the two records together; the value
        // left after the loop is the last pass's.
        errors = frame::ProtocolCounters(frame::ProtocolKind::Saving).errors;
    }
    // One finding in every tenth row of each table.
    if (errors < 60)
        state.SkipWithError("the faulty rows were not found");
    // At least 60 on a good run: 30 faulty rows in each of the two tables, plus whatever else the
    // validation finds.
    state.counters["errors"] = errors;
}
BENCHMARK(BM_ValidateRecord)->Unit(benchmark::kMillisecond);

} // namespace
