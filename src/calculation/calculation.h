#pragma once
// The Calculate command (`Расчет`, F9 or the toolbar key "Calculate"): it fills the field or
// table the user is working on from the rest of the project. Only the target resolution looks
// at the window (frame::programWindow()); every computation is a function of the document, the
// CalculationTarget and a small context, so it runs and is tested without a window.
//
//     calculation::Расчет();                                  // the command as the window runs it
//     CalculationContext ctx(doc);                            // headless: prompts, status, caption
//     calculate(doc, targetOf(doc, code), ctx);               // one computation on a field
//
// What the window or later subsystems do for a computation (hide the cell editors, the choice
// dialog, the popup menus, the drawing scale, the connection-lines window) is reached through
// CalculationServices; a service nobody has filled says that it is not
// available yet.

#include "document/document.h"
#include "drawing/coordinate_copy.h"
#include "platform/prompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvx::calculation {

// The field the command works on.
struct CalculationTarget {
    int code = document::NoElement; // (copy - 1) * 1000 + field row
    int fieldRow = -1;              // code mod 1000
    int copyBase = 0;               // (code \ 1000) * 1000
    QString fieldId;
};
// The target of an element code on the document's definitions.
CalculationTarget targetOf(const document::Document& doc, int code);

// What a computation tells the user and the window, besides the document.
struct CalculationContext {
    explicit CalculationContext(document::Document& doc);

    document::Document& doc;
    platform::Prompts& prompts;

    // The project changed: the modified mark and the main window's caption.
    void markModified() const;
    // The first panel of the main window's status bar.
    void showStatus(const QString& text) const;

    // Another window's caption and status bar in place of the main window's (a nested
    // record's); empty for the main window.
    std::function<void()> refreshCaption;
    std::function<void(const QString&)> status;
};

// How a computation ends.
enum class Outcome {
    Done,    // through the common end (the cell editors hidden once more)
    Stopped, // at once, without the common end (Отмена to a question, a dialog's own end)
    Default, // no computation for this field here: the default refusal, then the common end
    NotYet,  // the computation is not in the program yet: said so, then the common end
};

// Which dispatch row serves a field id in a schema version.
struct DispatchChoice {
    int row = 0;                        // 1 ... 23; 0 for an id without a row
    Outcome outcome = Outcome::Default; // Done: computed here; Default; NotYet
};
DispatchChoice dispatchChoice(const QString& fieldId, int schemaVersionCode);

// Dispatches on the target's field id and runs the computation; the refusal and the
// not-available message are shown here, the common end is the caller's.
Outcome calculate(document::Document& doc, const CalculationTarget& target, CalculationContext& ctx);

// The whole command on the program's document, the target taken from the window.
void Расчет();
// The same on a document and context (tests).
void Расчет(document::Document& doc, CalculationContext& ctx);

// The declaration copy between copies of "Декларация", run when the tab strip has the focus
// on a tab of that section (copy `targetCopy`).
Outcome copyDeclaration(document::Document& doc, int targetCopy, CalculationContext& ctx);

// One entry of the choice dialog: a tab caption and the copy it shows.
struct CopyChoiceItem {
    QString caption;
    int copy = 0;
};

// The window's and the later subsystems' parts of the computations, filled at start-up.
struct CalculationServices {
    // The choice dialog of the declaration copy: the other copies' tabs; the copy chosen, -1
    // for OK with nothing chosen, std::nullopt when the dialog was cancelled.
    std::function<std::optional<int>(const QList<CopyChoiceItem>& items)> chooseDeclarationCopy;
    // The chooser of the characteristics copy a declaration is filled from (frmInput, mode 2):
    // the copy chosen, std::nullopt when the dialog was cancelled.
    std::function<std::optional<int>(const QList<CopyChoiceItem>& items)> chooseCharacteristicsCopy;
    // The popup menu a right click on the field opens (cause of works, text templates), at
    // the mouse position, for the field `code`.
    std::function<void(int code)> showFieldPopupMenu;
    // The drawing scale of the scale field `code`, written into the field with its own messages.
    std::function<void(CalculationContext& ctx, int code)> calculateDrawingScale;
    // The connection-lines window of a line table; DialogMode holds the table's code meanwhile.
    std::function<void(int code)> openConnectionLines;
    // The coordinate copy dialog for the point table `code`; std::nullopt when it was
    // cancelled or had nothing to offer.
    std::function<std::optional<drawing::CoordinateCopyChoice>(int code, bool drawingTarget)> chooseCoordinateCopy;
    // The remembered value list of the table column at `columnRow` (the settings' column lists);
    // empty when there is none.
    std::function<QStringList(int columnRow)> columnPickList;
};
CalculationServices& calculationServices();

// The texts of the command.
inline const QString NotCalculatedStatus = QStringLiteral("Расчет не выполнен.");
inline const QString ChooseFieldText = QStringLiteral("Сначала выберите показатель для расчета.");
inline const QString NoCalculationText = QStringLiteral("К сожалению, расчет для данного реквизита не предусмотрен.");
inline const QString DoneStatus = QStringLiteral("Готово.");
// F9 on the coordinate-system table when nothing is to be added.
inline const QString NoCoordinateSystemText =
    QStringLiteral("Ни в одном разделе \"Местоположение\" не указана система координат: таблица не изменена.");
inline const QString NoNewCoordinateSystemText =
    QStringLiteral("Все системы координат разделов \"Местоположение\" уже есть в таблице: таблица не изменена.");
inline const QString ScaleNotCalculatedStatus = QStringLiteral("Масштаб не был рассчитан.");

// The three-way question before a filled table is overwritten, with the Part's own text;
// Yes clears, No appends, Cancel stops.
platform::Answer askTableFill(CalculationContext& ctx, const QString& text);
// "Таблица "<caption>" не пуста. ..." for the table of a field row.
QString tableFillText(const document::Document& doc, int fieldRow);
// The two-way question before a filled field is overwritten; true for OK.
bool askFieldFill(CalculationContext& ctx, int fieldRow);

} // namespace kvx::calculation
