#pragma once
// The Calculate command of a nested-record window (`Расчет`: F9, the toolbar key "Calculate"
// and its drop-down item): it fills the field the user is on from the record's other fields,
// the project in the main window, the program settings or the exchange register. Its context,
// outcome and texts are the main command's (calculation/calculation.h); every computation is a
// function of the record, the main document and these sources, run without a window.
//
//     calculation::CalculationContext ctx = recordContext(record); // SB1 and ЗаголовокОкна
//     editing::Расчет(record, code, programSources(), ctx);          // code -1: no field
//
// A computation whose source cannot be read (a main-window field the project's generation
// lacks, a declarant text that does not parse, a register that cannot be read) leaves the field
// as it was and says "Расчет не выполнен."; a value read empty from a source that is there is
// written.

#include "calculation/calculation.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvx::nested_editor {
class NestedRecord;
}

namespace kvx::nested_editor::editing {

// The computations of the dispatch.
enum class NestedComputation {
    None, // "К сожалению, расчет для данного реквизита не предусмотрен."
    RecipientName,      // the setting "МПЗаявлениеОКУ"
    DefaultDeclarant,   // "МПЗаявительСвед", and "МПЗаявительСведXML" into the declarant
    SenderName,         // "МПОтправительНаим"
    SenderCode,         // "МПОтправительКод"
    RequestedDocuments, // "1"
    Pages,              // the main field "СДВсегоЛистов"
    CadastralNumber,    // "ТЛКадНомер", else "ХКадНомер"
    ConditionalNumbers, // kind "02" of "ХКадНомерРанееЗУ"
    InventoryNumbers,   // kind "01" of "ХКадНомерРанееЗУ"
    RegistrationFolder, // the last suspended request of the register
    DeliveryAddress,    // from the declarant record by recipient and delivery
    Customers,          // the customers of cadastral works
    Identity,           // the SNILS, or the address and the document
    ChangeList,         // the captions of the ticked change boxes
    Floors,             // number on plan, or floors with their types
    DocumentName,       // "Document/Name"
    SourceDocumentName, // "InputData/Documents/Document/Name"
    ActDocumentName,    // "Document/Doc1:Name", else the text of its code
    SourceDocumentDetails, // the source document's fields but name and code
    SourceDocumentFull,    // the source document's fields, name and code included
    ActDocumentDetails,    // the act document's fields but name, code and files
    Joined,                // the record's own fields and cells
};

struct NestedDispatch {
    NestedComputation computation = NestedComputation::None;
    bool asks = false; // "Поле уже заполнено. Продолжить?" before a filled field
};
// The computation of a field id, compared exactly; an id without a row of its own gets the
// joined text when its Calculate flag is set.
NestedDispatch nestedDispatch(const QString& fieldId, bool calculateFlag);

// What the computations read besides the record.
struct NestedCalculationSources {
    // The project open in the main window; null: none.
    document::Document* main = nullptr;
    // The request numbers of the project's suspended packages, in the register's order;
    // std::nullopt when the register cannot be read. Empty hook: no register.
    std::function<std::optional<QStringList>()> suspendedRequests;
};
// The program's project and the shared exchange register.
NestedCalculationSources programSources();

// The context of the record's window: its status bar and its caption (ЗаголовокОкна).
calculation::CalculationContext recordContext(NestedRecord& record);

// The command on the field of element `code` of the record (-1: the focus is on no field).
void Расчет(NestedRecord& record, int code, const NestedCalculationSources& sources,
            calculation::CalculationContext& ctx);

// The texts of the command.
inline const QString FilledFieldQuestion = QStringLiteral("Поле уже заполнено. Продолжить?");
inline const QString NoSuspendedRequestText =
    QStringLiteral("У данного технического плана не найдено отправленных заявлений (ZIP-архивов), которые "
                   "находятся в статусе \"Приостановлено\".");
inline const QString FirstCustomerQuestion =
    QStringLiteral("Рассчитать поле для первого заказчика? - \"Да\", для всех - \"Нет\".");
inline const QString NoChangeTickedText = QStringLiteral("Сначала установите хотя бы одну из галочек!");

} // namespace kvx::nested_editor::editing
