// The frame of the nested Calculate command: the dispatch on the field id, the overwrite
// question, the writing of the text and the modified mark.
#include "nested-editor/editing/calculate.h"

#include "calculation/computations.h"
#include "document/document.h"
#include "document/element_codes.h"
#include "exchange/exchange_register.h"
#include "exchange/send_status.h"
#include "frame/text_normalisation.h"
#include "nested-editor/editing/calculate_parts.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"

#include <QHash>

namespace kvx::nested_editor::editing {

using platform::Answer;
using platform::MessageButtons;
using platform::MessageIcon;

namespace {

// Maps exact field ids to their computation. An id listed here takes precedence over the Calculate
// flag in nestedDispatch().
const QHash<QString, NestedDispatch>& dispatchTable()
{
    static const QHash<QString, NestedDispatch> table = [] {
        using C = NestedComputation;
        QHash<QString, NestedDispatch> t;
        // Asking before an overwrite is the default; only the recipient name and the change lists
        // pass false and replace a filled field without a question.
        const auto add = [&t](const QString& id, C c, bool asks = true) { t.insert(id, {c, asks}); };
        add(QStringLiteral("StatementGKN/Title/RecipientName"), C::RecipientName, false);
        add(QStringLiteral("Requests_GZK_Realty/ReqЗаявительСвед"), C::DefaultDeclarant);
        add(QStringLiteral("Requests_GZK_Realty/SenderName"), C::SenderName);
        add(QStringLiteral("Requests_GZK_Realty/SenderKod"), C::SenderCode);
        add(QStringLiteral("Requests_GZK_Realty/ReqЗапрашДокумент"), C::RequestedDocuments);
        add(QStringLiteral("Requests_GZK_Realty/ReqКолМеж"), C::Pages);
        add(QStringLiteral("Requests_GZK_Realty/ReqCadNum"), C::CadastralNumber);
        add(QStringLiteral("Requests_GZK_Realty/ReqCondCadNum"), C::ConditionalNumbers);
        add(QStringLiteral("Requests_GZK_Realty/ReqInventory"), C::InventoryNumbers);
        add(QStringLiteral("Requests_GZK_Realty/ReqRegFolder"), C::RegistrationFolder);
        add(QStringLiteral("Requests_GZK_Realty/Address"), C::DeliveryAddress);
        add(QStringLiteral("NotXML_ЗакКР"), C::Customers);
        add(QStringLiteral("NotXML_NotXML_Clients/Person/GroupSnils/XMLText"), C::Identity);
        // The four ids differ only in the object kind: u"Flat" gives
        // "NotXML_StatementGKN/Statement/StatementGKU/GKUIS/Flat/XMLTextNode".
        for (const char16_t* kind : {u"Building", u"Flat", u"Construction", u"Uncompleted"})
            add(QStringLiteral("NotXML_StatementGKN/Statement/StatementGKU/GKUIS/") + QString::fromUtf16(kind)
                    + QStringLiteral("/XMLTextNode"),
                C::ChangeList, false);
        for (const char16_t* id :
             {u"NotXML_ЧастиЭтажи", u"NotXML_НомерЭтажаПом", u"NotXML_ХНомерЭтаж", u"NotXML_ХНомерЭтажММ"})
            add(QString::fromUtf16(id), C::Floors);
        add(QStringLiteral("NotXML_СДНаимДокумента"), C::DocumentName);
        add(QStringLiteral("NotXML_ИДокНаим"), C::SourceDocumentName);
        add(QStringLiteral("NotXML_АктИДокНаим"), C::ActDocumentName);
        add(QStringLiteral("NotXML_ИДДРеквДокумента"), C::SourceDocumentDetails);
        add(QStringLiteral("NotXML_ИДДНаимДокумента"), C::SourceDocumentFull);
        add(QStringLiteral("NotXML_АктИДДРеквДокумента"), C::ActDocumentDetails);
        return t;
    }();
    return table;
}

// Hands the target to the function that owns the computation; the result goes back to Расчет(),
// which alone writes it to the field.
NestedText compute(const NestedTarget& t, NestedComputation c)
{
    using C = NestedComputation;
    switch (c) {
    case C::Customers: return calculateCustomers(t);
    case C::Identity: return calculateIdentity(t);
    case C::ChangeList: return calculateChangeList(t);
    case C::Floors:
    case C::DocumentName:
    case C::SourceDocumentName:
    case C::ActDocumentName:
    case C::SourceDocumentDetails:
    case C::SourceDocumentFull:
    case C::ActDocumentDetails:
    case C::Joined: return calculateJoinedText(t, c);
    case C::None: return calculation::Outcome::Default;
    // Takes the request computations, RecipientName to DeliveryAddress. A new enumerator without a
    // case of its own also lands here, and the compiler will not warn about it.
    default: return calculateRequestField(t, c);
    }
}

// The field's own text, or for the default declarant also the declarant record's, is more than
// empty or dashes.
bool filled(NestedRecord& record, int code, NestedComputation c)
{
    // Judges the cleaned text, so a field that cleans down to a single "-" counts as unfilled and
    // is overwritten without a question.
    const auto shows = [](const QString& text) {
        const QString cleaned = frame::CleanCellText(text, false);
        return !cleaned.isEmpty() && cleaned != u"-";
    };
    if (shows(record.Элемент(code, 0).text()))
        return true;
    return c == NestedComputation::DefaultDeclarant
           && shows(recordText(record, QStringLiteral("Requests_GZK_Realty/Declarant")));
}

} // namespace

NestedDispatch nestedDispatch(const QString& fieldId, bool calculateFlag)
{
    const auto it = dispatchTable().constFind(fieldId);
    if (it != dispatchTable().constEnd())
        return *it;
    // Joined is the fallback for a flagged id without a row; an unflagged one gets None, which
    // Расчет() answers with a message.
    if (calculateFlag)
        return {NestedComputation::Joined, true};
    return {};
}

NestedCalculationSources programSources()
{
    NestedCalculationSources s;
    s.main = &document::document();
    // The register is read when the hook is called, not when the sources are built. std::nullopt
    // means it could not be read; an empty list means it was read and held no such request, so the
    // two must stay distinct.
    s.suspendedRequests = []() -> std::optional<QStringList> {
        if (!exchange::GetRegister(true) || exchange::registerState() == exchange::RegisterState::Failed)
            return std::nullopt;
        return exchange::ReadRequestNumbersWithStatus0042();
    };
    return s;
}

calculation::CalculationContext recordContext(NestedRecord& record)
{
    // The hooks capture the record by reference, so the context must not outlive it.
    calculation::CalculationContext ctx(record.document());
    ctx.status = [&record](const QString& text) { record.view().showStatus(text); };
    ctx.refreshCaption = [&record] { ЗаголовокОкна(record); };
    return ctx;
}

// Gives an empty string both for an id the record lacks and for an empty field; a caller that must
// tell them apart has to check НомерЗакладки() itself.
QString recordText(NestedRecord& record, const QString& id)
{
    const int row = record.НомерЗакладки(id);
    return row < 0 ? QString() : record.Элемент(row, 0).text();
}

bool recordTicked(NestedRecord& record, const QString& id)
{
    const int row = record.НомерЗакладки(id);
    return row >= 0 && record.Элемент(row, 0).checked();
}

// The separator goes only between parts: "A" with part "B" and separator ", " becomes "A, B",
// while an empty text becomes just "B". A skipped part adds no separator either.
void appendPart(QString& text, const QString& part, QStringView separator, bool dropDash)
{
    if (part.isEmpty() || (dropDash && part == u"-"))
        return;
    if (!text.isEmpty())
        text += separator;
    text += part;
}

QString oneLine(QString text)
{
    // The CR LF pair is replaced first so that it yields one space; replacing single characters
    // first would turn "a\r\nb" into "a", two spaces and "b".
    return text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
}

bool hiddenRecordColumn(const NestedRecord& record, int tableRow, int gridColumn)
{
    // Index of the table's first column in the record's column lists, -1 when the row has none.
    // gridColumn counts from 1: with first 12, grid column 3 is list index 14.
    const int first = record.iItM().value(tableRow, -1);
    const int column = first + gridColumn - 1;
    // A column past the end of the lists, or one whose table id differs from this row's, belongs
    // to no column of this table and counts as hidden. The range tests must come before the
    // indexing.
    if (first < 0 || column >= int(record.sRtM().size()) || record.sRtM()[column] != record.sIM()[tableRow])
        return true;
    return record.idCSTM()[column].startsWith(QLatin1String("NotXML_"));
}

bool laterGeneration(int schemaVersionCode)
{
    // Code 33 is excepted although it is above 6: 6 and 34 give true, 5 and 33 give false.
    return schemaVersionCode >= 6 && schemaVersionCode != 33;
}

// For a computation to return when its source cannot be read: the status line tells the user, and
// Stopped keeps Расчет() from writing the field or marking the record modified.
NestedText notComputed(const NestedTarget& t)
{
    t.ctx.showStatus(calculation::NotCalculatedStatus);
    return calculation::Outcome::Stopped;
}

void Расчет(NestedRecord& record, int code, const NestedCalculationSources& sources,
            calculation::CalculationContext& ctx)
{
    // A negative code means no field and is not passed to fieldRowOf(); the row is then checked
    // against sIM() before anything is indexed with it.
    const int row = code < 0 ? -1 : document::fieldRowOf(code);
    if (row < 0 || row >= int(record.sIM().size())) {
        calculation::noFieldFailure(ctx);
        return;
    }
    // The field buttons stay: a record field's "Заполнить" is the way to a value not computed.
    record.view().hideFloatingEditors();
    const QString& id = record.sIM()[row];
    // value() gives an empty string for a row without a flag, which counts as not set.
    const NestedDispatch d = nestedDispatch(id, record.iCcM().value(row) == u"1");
    if (d.computation == NestedComputation::None) {
        ctx.prompts.message(calculation::NoCalculationText, MessageIcon::Warning, MessageButtons::Ok, Answer::Ok, {});
        record.view().hideFloatingEditors();
        return;
    }
    // The question comes before the computation, so a refusal leaves no trace of it. Any answer
    // but Ok ends the command.
    if (d.asks && filled(record, code, d.computation)
        && ctx.prompts.message(FilledFieldQuestion, MessageIcon::Question, MessageButtons::OkCancel, Answer::None, {})
               != Answer::Ok)
        return;
    const NestedTarget target{record, code, row, id, sources, ctx};
    // Only Done writes. A Done result with empty text still clears the field and marks the record
    // modified; the other outcomes leave both alone.
    if (const NestedText result = compute(target, d.computation); result.outcome == calculation::Outcome::Done) {
        record.Элемент(code, 0).setText(result.text);
        ctx.markModified();
    }
    record.view().hideFloatingEditors();
}

} // namespace kvx::nested_editor::editing
