// The save of a nested record or of the settings: the walks and their questions, the
// validation into the saving protocol, the build, the consistency checks, and the write-back
// into the parent, all of it or none.

#include "nested-editor/records/record_save.h"

#include "document/document.h"
#include "document/element_codes.h"
#include "document/flex_grid.h"
#include "document/grid_emptiness.h"
#include "frame/dialog_state.h"
#include "frame/program_window.h"
#include "frame/text_normalisation.h"
#include "nested-editor/editing/record_files.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/records/record_build.h"
#include "nested-editor/records/record_settings.h"
#include "platform/files.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "project/record_text.h"

#include <optional>
#include <vector>

namespace kvx::nested_editor::records {

using platform::Answer;
using platform::MessageButtons;
using platform::MessageIcon;
namespace kinds = document::kinds;

namespace {

// The closing status of the saves the user stopped and of those that had nothing to store.
const QString NotSaved = QStringLiteral("Сохранение не выполнено.");

// The fields that are mandatory only where the validation's conditional rules say so, by kind.
struct DependentMark {
    const char16_t* kind;
    const char16_t* id;
};
// clearDependentMarks compares the kind with the record's first kind key and looks each id up
// among the field ids; an entry whose id the definitions lack is passed over.
const DependentMark DependentMarks[] = {
    {u"StatementGKN", u"StatementGKN/Statement/AdditionalDocument/NumberRegFolder"},
    {u"StatementGKN", u"StatementGKN/Statement/StatementGKU/GKU/BasisConsideration/Other"},
    {u"StatementGKN", u"StatementGKN/Statement/StatementGKU/Delivery/LinkEmail"},
    {u"StatementGKN", u"StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/NameOKU"},
    {u"StatementGKN", u"StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/AddressMFC"},
    {u"StatementGKN", u"StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/NameOKUCopy"},
    {u"StatementGKN", u"StatementGKN/Statement/StatementGKU/Delivery/Copy/OKUMFC/AddressMFCCopy"},
    {u"StatementGKN", u"StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode"},
    {u"StatementGKN", u"StatementGKN/Statement/StatementGKU/GKUIS/Flat"},
    {u"AttorneyDocument", u"AttorneyDocument/GKN1:Quantity/Qua1:Original/@Quantity"},
    {u"AttorneyDocument", u"AttorneyDocument/GKN1:Quantity/Qua1:Original/@QuantitySheet"},
    {u"AttorneyDocument", u"AttorneyDocument/GKN1:Quantity/Qua1:Copy/@Quantity"},
    {u"AttorneyDocument", u"AttorneyDocument/GKN1:Quantity/Qua1:Copy/@QuantitySheet"},
    {u"AttorneyDocument", u"AttorneyDocument/Doc4:AppliedFile/@Name"},
    {u"AppliedDocument", u"AppliedDocument/Quantity/Qua1:Original/@Quantity"},
    {u"AppliedDocument", u"AppliedDocument/Quantity/Qua1:Original/@QuantitySheet"},
    {u"AppliedDocument", u"AppliedDocument/Quantity/Qua1:Copy/@Quantity"},
    {u"AppliedDocument", u"AppliedDocument/Quantity/Qua1:Copy/@QuantitySheet"},
    {u"AppliedDocument", u"AppliedDocument/Doc4:AppliedFile/@Name"},
};

// The kinds whose value is the control's text, read cleaned.
bool isTextKind(const QString& kind)
{
    // File and record fields are missing on purpose: the walks read their text as it stands,
    // without cleaning.
    return kind == kinds::Text || kind == kinds::TextDate || kind == kinds::Font || kind == kinds::Colour
           || kind == kinds::TextHidden || kind == kinds::Calculated || kind == kinds::Combo || kind == kinds::Choice
           || kind == kinds::Password;
}

// The twelve kinds the agent walk and the validation look at.
bool isCheckedKind(const QString& kind)
{
    // The nine text kinds plus table, file and record. Dates and check boxes are not validated,
    // though they do count in the walks that look for data.
    return isTextKind(kind) || kind == kinds::Table || kind == kinds::Browse || kind == kinds::Record;
}

// Holds the state of one save. The walks leave their findings in the members, and run() and
// writeBack decide by them. run() does not reset them all, so SaveRecord makes a new object for
// each save.
class RecordSave {
public:
    RecordSave(NestedRecord& record) : save_(record), r_(record), p_(record.parameters()) {}

    bool run();

private:
    // Visits every field copy (row, code) of the existing section copies until visit says true.
    template <typename Visit>
    bool walk(Visit visit)
    {
        // The field row is the outer loop and the existing copies of its section the inner one, so
        // the copies of a field come one after another; row 7 in copy 3 is visited as code 2007. A
        // visitor's true ends the whole walk and is what walk returns: "found" in recordHasData,
        // "stopped by the user" in validationWalk.
        const int count = int(r_.sCM().size());
        for (int i = 0; i < count; ++i)
            for (int copy : r_.document().sectionCopies().copiesWithPage(r_.SectionIndexByTag(r_.sRM().value(i))))
                if (visit(i, document::elementCode(copy, i)))
                    return true;
        return false;
    }

    bool passes(const QString& id) const
    {
        // Only declarant records are filtered, and by the kind in save_, which the constructor has
        // brought into range, not by the record's own value.
        return save_.kind != u"Declarant" || passesDeclarantFilter(id, save_.declarantKind, r_.IsDeclarant03);
    }

    QString textOf(int code) { return r_.Элемент(code, 0).text(); }
    bool lockedRequest(int row, int code)
    {
        // Being locked matters for the request fields alone; other locked controls still count
        // with their value.
        return isLockedRequestField(r_.sIM().value(row)) && r_.controlState(code, 0).locked;
    }
    bool gridHoldsData(int code)
    {
        const document::FlexGrid* grid = r_.Элемент(code, 0).grid();
        return grid && !document::IsGridBlank(*grid);
    }

    void clearDependentMarks();
    bool recordHasData();
    // False when the user stopped the save.
    bool printAndElectronicWalk();
    void agentWalk();
    // False when the user stopped the save.
    bool validationWalk();
    void appendSummary();
    void showProtocol();
    bool writeBack();
    void end(const QString& status) { r_.view().showStatus(status); }

    // Passed to the validation, the build and the consistency check, which share its kind,
    // protocol and flags.
    RecordSaveContext save_;
    NestedRecord& r_;
    const NestedEditorParameters& p_;
    // When false, the validation and the build are skipped and writeBack empties what the parent
    // stored.
    bool hasData_ = false;
    // Set at the first empty printed field, so that the user is asked about such fields once per
    // save.
    bool printEmptyMet_ = false;
    int firstEmptyPrint_ = -1; // an element code, -1 none met, -2 some print field filled
    // The reason shown to the user. An empty one together with a false writeBack means that there
    // was nothing to store, which is no error.
    QString failure_;
};

void RecordSave::clearDependentMarks()
{
    // Emptying the marks before the walks lets the validation start with these fields not
    // mandatory. The size check covers a mark list shorter than the field list.
    for (const DependentMark& m : DependentMarks)
        if (save_.kind == QStringView(m.kind))
            if (const int row = r_.НомерЗакладки(QString::fromUtf16(m.id)); row >= 0 && row < r_.sXMLOM().size())
                r_.sXMLOM()[row].clear();
}

bool RecordSave::recordHasData()
{
    return walk([&](int i, int code) {
        const QString& id = r_.sIM().value(i);
        const QString& kind = r_.sEM().value(i);
        if (kind == kinds::Separator)
            return false;
        // A filled printed field is enough to make the record count as filled, even with no
        // electronic data at all.
        if (id.startsWith(PrintedFieldPrefix))
            return !frame::CleanCellText(textOf(code), true).isEmpty();
        if (id.isEmpty() || !passes(id))
            return false;
        if (isTextKind(kind) || kind == kinds::Browse || kind == kinds::Record) {
            // A value behind a locked request field is not stored, so it does not count as data.
            if (lockedRequest(i, code))
                return false;
            const QString text = textOf(code);
            return !(isTextKind(kind) ? frame::CleanCellText(text, true) : text).isEmpty();
        }
        // These controls have a value at all times, so their mere presence counts as data unless
        // the id holds "XMLTextNode". A record with an ordinary check box in an existing section
        // is therefore not treated as empty.
        if (kind == kinds::Date || kind == kinds::CheckYes || kind == kinds::CheckNo)
            return !id.contains(QLatin1String("XMLTextNode"));
        if (kind == kinds::Table)
            return gridHoldsData(code);
        return false;
    });
}

// Does two jobs in one pass: it looks for empty printed fields and finds out whether there is
// electronic data. It does not end when data is found, since printed fields may still follow; only
// the user's No ends it.
bool RecordSave::printAndElectronicWalk()
{
    const bool underMain = r_.ParentEditor == nullptr;
    bool stopped = false;
    walk([&](int i, int code) {
        const QString& id = r_.sIM().value(i);
        const QString& kind = r_.sEM().value(i);
        if (kind == kinds::Separator)
            return false;
        // For StatementGKN the user is not asked about printed fields.
        if (id.startsWith(PrintedFieldPrefix) && save_.kind != u"StatementGKN") {
            const QString value = frame::CleanCellText(textOf(code), false);
            // A lone dash counts as not filled.
            if (!value.isEmpty() && value != u"-") {
                firstEmptyPrint_ = -2;
                return false;
            }
            if (!printEmptyMet_) {
                // The question comes only for a record opened straight from the main window; under
                // another editor the empty field is just noted.
                if (underMain) {
                    const QString question = QStringLiteral("Не заполнено обязательное поле для печатного документа \"")
                                             + r_.sCM().value(i) + QStringLiteral("\". Продолжить сохранение?");
                    if (platform::prompts().question(question, MessageButtons::YesNo, Answer::Yes) == Answer::No) {
                        stopped = true;
                        return true;
                    }
                }
                // A code stays only while no printed field is filled. An empty field with code 4
                // sets 4, a filled one after it turns that into -2, and further empty ones change
                // nothing. Had the filled one come first, -2 would stay.
                if (firstEmptyPrint_ != -2)
                    firstEmptyPrint_ = code;
            }
            printEmptyMet_ = true;
            return false;
        }
        // One filled field is enough, so the remaining ones are not read once the flag is set.
        if (save_.electronicData || id.isEmpty() || !passes(id))
            return false;
        if (isTextKind(kind) || kind == kinds::Browse || kind == kinds::Record) {
            if (lockedRequest(i, code))
                return false;
            const QString text = textOf(code);
            const QString value = isTextKind(kind) ? frame::CleanCellText(text, false) : text;
            save_.electronicData = !value.isEmpty() && value != u"-";
        } else if (kind == kinds::Date || kind == kinds::CheckYes || kind == kinds::CheckNo) {
            // In a Flat record a CheckYes box counts only when checked; elsewhere its presence is
            // enough, as in recordHasData.
            if (save_.kind == u"Flat" && kind == kinds::CheckYes)
                save_.electronicData = r_.Элемент(code, 0).checked();
            else
                save_.electronicData = !id.contains(QLatin1String("XMLTextNode"));
        } else if (kind == kinds::Table) {
            save_.electronicData = gridHoldsData(code);
        }
        return false;
    });
    return !stopped;
}

void RecordSave::agentWalk()
{
    // Assumes no agent until a filled field with "Agent" in its id turns up, which ends the walk.
    // The declarant filter is not applied, so the field counts whichever kind is chosen.
    save_.agentFieldsEmpty = true;
    walk([&](int i, int code) {
        const QString& id = r_.sIM().value(i);
        const QString& kind = r_.sEM().value(i);
        if (!isCheckedKind(kind) || !id.contains(QLatin1String("Agent")))
            return false;
        QString value;
        // The value is only tested for being empty, so "1" merely says that the table has data.
        if (kind == kinds::Table)
            value = gridHoldsData(code) ? QStringLiteral("1") : QString();
        else if (kind == kinds::Browse || kind == kinds::Record)
            value = textOf(code);
        else
            value = frame::CleanCellText(textOf(code), true);
        if (value.isEmpty())
            return false;
        save_.agentFieldsEmpty = false;
        return true;
    });
}

bool RecordSave::validationWalk()
{
    const auto& validate = saveHooks().ValidateRecord;
    // The walk returns true only when the user answered No, hence the negation. Findings do not
    // end it, so the protocol lists the problems of all the fields and not just the first.
    return !walk([&](int i, int code) {
        const QString& id = r_.sIM().value(i);
        const QString& kind = r_.sEM().value(i);
        if (id.isEmpty() || id.startsWith(PrintedFieldPrefix) || !isCheckedKind(kind) || !passes(id)
            || lockedRequest(i, code))
            return false;
        // A filled folder number changes what kind of statement is produced, so the user confirms
        // it before this field is validated.
        if (id == u"Requests_GZK_Realty/ReqRegFolder" && !frame::CleanCellText(textOf(code), true).isEmpty()) {
            const QString question =
                QStringLiteral("Поле \"") + r_.sCM().value(i)
                + QStringLiteral("\" заполнено. В этом случае сформируется заявление о представлении дополнительных "
                                 "документов на кадастровый учет. Продолжить сохранение?");
            if (platform::prompts().question(question, MessageButtons::YesNo, Answer::Yes) == Answer::No)
                return true;
        }
        // The hook gets the whole save context; run() reads the error count from that context
        // after the walk.
        if (validate)
            validate(save_, code);
        return false;
    });
}

void RecordSave::appendSummary()
{
    // The counters cover the whole save, so this must come after the last check that may add a
    // finding.
    const frame::ErrorWarningCounters c = save_.counters();
    if (c.errors <= 0 && c.warnings <= 0)
        return;
    QString text = QStringLiteral("\r\n");
    if (c.errors > 0)
        text += QStringLiteral("Ошибок: %1. При сохранении обнаружены ошибки, рекомендуется исправить ошибки, то "
                               "есть заполнить или изменить информацию и повторить сохранение.\r\n")
                    .arg(c.errors);
    if (c.warnings > 0)
        text += QStringLiteral("Предупреждений: %1. Предупреждения не являются ошибками, они выдаются, если есть "
                               "сомнения (несоответствия) в правильности введенной информации. Если Вы уверены, что "
                               "информация введена верно, то предупреждения можно игнорировать.\r\n")
                    .arg(c.warnings);
    // Appended behind the findings already in the protocol file. run() gets here once per save,
    // because its error branch returns right after the summary.
    platform::Files().appendBytes(frame::ProtocolFilePath(save_.protocol), platform::TextCodec::encode(text));
}

void RecordSave::showProtocol()
{
    const QString path = frame::ProtocolFilePath(save_.protocol);
    const std::optional<QStringList> lines = platform::Files().readTextLines(path);
    // A protocol that cannot be read or has no text is not shown.
    if (!lines || lines->join(QString()).isEmpty())
        return;
    // The window may be missing or may refuse by returning false; both lead to the external
    // program.
    if (const auto& window = saveHooks().ShowProtocol; window && window(path))
        return;
    frame::OpenProtocolFile(path); // the desktop's program for it, as the export's protocol
}

// One value for the parent: a field of its document, or a cell of its table.
struct ParentWrite {
    // With a grid set the target is the cell at row and col; otherwise it is the field with this
    // code in doc.
    document::Document* doc = nullptr;
    int code = -1;
    document::FlexGrid* grid = nullptr;
    int row = -1;
    int col = -1;
    QString text;
    bool essential = false; // the record's own text: the save fails without it

    // Tells before anything is written whether the target exists and takes text, which is what
    // lets writeBack refuse a save with the parent still unchanged.
    bool possible() const
    {
        // Row 0 is refused as a target, and so is a cell outside the grid.
        if (grid)
            return row > 0 && grid->contains(row, col);
        if (!doc || code < 0)
            return false;
        // Only the control families that hold plain text are accepted; for others the write would
        // have no meaning.
        const document::ElementHandle h = doc->Элемент(code, 0);
        const document::ControlFamily f = h.family();
        return h.isControl()
               && (f == document::ControlFamily::Text || f == document::ControlFamily::TextM
                   || f == document::ControlFamily::Cm || f == document::ControlFamily::Label);
    }
    // To be called only after possible() said yes, since a field write uses doc without testing
    // it.
    bool apply() const { return grid ? grid->setTextMatrix(row, col, text) : doc->Элемент(code, 0).setText(text); }
};

// Works in two stages: it first collects the values in writes without touching the parent, then
// checks the targets and applies the values in the order collected. False with an empty failure_
// means that nothing could be stored; otherwise failure_ holds the reason.
bool RecordSave::writeBack()
{
    document::Document* parent = r_.parentDocument();
    const bool underMain = r_.ParentEditor == nullptr;
    const bool inField = p_.rowMain == -1;
    document::FlexGrid* grid = inField ? nullptr : r_.ParentGrid;
    std::vector<ParentWrite> writes;
    const auto field = [&](int code, const QString& text, bool essential) {
        writes.push_back({parent, code, nullptr, -1, -1, text, essential});
    };
    // The record text goes into the last column of the parent row, where parentRecordText reads it
    // when the record is opened.
    const auto recordCell = [&](const QString& text) {
        writes.push_back({parent, -1, grid, p_.rowMain, grid ? grid->cols() - 1 : -1, text, true});
    };

    // The printed-document values: the parent's display field, or the same row's cells.
    if (parent) {
        const definitions::DefinitionStore& pd = parent->definitions();
        const int gridCode = grid ? parent->ЭлементНомер(grid) : -1;
        // Printed values are collected whether or not the record has electronic data, and none of
        // them is essential: one without a target does not fail the save.
        walk([&](int i, int code) {
            const QString& id = r_.sIM().value(i);
            if (!id.startsWith(PrintedFieldPrefix))
                return false;
            const QString value = frame::CleanCellText(textOf(code), true);
            const QString name = id.mid(PrintedFieldPrefix.size());
            if (inField) {
                // The display field is written only when its id equals the rest of the printed id
                // after the prefix.
                if (p_.kMain >= 0 && name == pd.FieldId.value(document::fieldRowOf(p_.kMain)))
                    field(p_.kMain, value, false);
            } else if (grid && gridCode >= 0) {
                // The same lookup as in the load: the parent table's field id and the name after
                // the prefix give the column, and no positive number means there is none.
                const int col = pd.НомерГрафы(pd.FieldId.value(document::fieldRowOf(gridCode)), name);
                if (col > 0)
                    writes.push_back({parent, -1, grid, p_.rowMain, col, value, false});
            }
            return false;
        });
    }

    // A declarant opened from a field of another editor shows its kind in the display field, and a
    // statement opened from the main window shows that it is filled in. These writes come after
    // the printed ones, so for the same field the later text stands.
    const bool declarantDisplay = save_.kind == u"Declarant" && !underMain && inField;
    const bool statement = (save_.kind == u"Requests_GZK_Realty" || save_.kind == u"StatementGKN") && underMain;
    bool recordStored = false;
    // Without data the stored record and its display text are emptied; with electronic data they
    // are replaced. When only printed fields are filled neither branch runs, and the record text
    // in the parent stays as it is.
    if (!hasData_) {
        if (grid && p_.rowMain > 0)
            recordCell(QString());
        else if (inField && parent)
            field(p_.qMain, QString(), true);
        if (declarantDisplay)
            field(p_.kMain, QString(), false);
        if (statement)
            field(p_.kMain, QString(), false);
    } else if (save_.electronicData) {
        const platform::XmlNode root = save_.built.isNull() ? platform::XmlNode() : save_.built.root();
        if (root.isNull()) {
            failure_ = QStringLiteral("не удалось сформировать сведения электронного документа");
            return false;
        }
        // A root with neither children nor attributes holds nothing to store, so no record text is
        // planned.
        if (root.hasChildNodes() || root.hasAttributes()) {
            const QString text = storedRecordText(save_.built, save_.kind);
            if (text.isEmpty()) {
                failure_ = QStringLiteral("не удалось сформировать сведения электронного документа");
                return false;
            }
            if (grid && p_.rowMain > 0)
                recordCell(text);
            else if (inField && parent)
                field(p_.qMain, text, true);
            // The last entry is essential only if one of the two branches above added the record
            // text; a printed value at the end has the flag off. Without a record text no display
            // text may claim that there is one.
            recordStored = !writes.empty() && writes.back().essential;
            // Kind 0 is shown as a person, any other as an organisation; with Declarant03 no such
            // text is written.
            if (recordStored && declarantDisplay && !r_.IsDeclarant03)
                field(p_.kMain,
                      r_.declarantKind == 0 ? QStringLiteral("Физическое лицо") : QStringLiteral("Организация"), false);
            if (recordStored && statement)
                field(p_.kMain, QStringLiteral("заявление заполнено"), false);
        }
    }

    // All the values are known: the parent takes all of them or none.
    for (const ParentWrite& w : writes)
        if (w.essential && !w.possible()) {
            // The wording follows the target: a table row for a record opened from a table,
            // otherwise a field.
            failure_ = w.grid || !inField ? QStringLiteral("не найдена строка таблицы для сведений")
                                          : QStringLiteral("не найдено поле для сведений");
            return false;
        }
    // Only printed values can still lack a target here, since the essential ones were checked
    // above; they are dropped without a message.
    std::erase_if(writes, [](const ParentWrite& w) { return !w.possible(); });
    if (writes.empty()) {
        // The empty reason makes run() end with the plain "not saved" status and no error box.
        failure_.clear();
        return false;
    }
    // A control that refuses a printed value is passed over, while a refused record text fails the
    // save.
    for (const ParentWrite& w : writes)
        if (!w.apply() && w.essential) {
            failure_ = QStringLiteral("поле не приняло сведения");
            return false;
        }
    // Under the main window the project document becomes modified. Under another editor that
    // editor becomes unsaved, because the value so far stands only in its controls.
    if (underMain && parent) {
        parent->setModified(true);
        frame::programWindow().refreshCaption();
    } else if (r_.ParentEditor) {
        r_.ParentEditor->setNoSaveM(true);
    }
    return true;
}

// Leads the save in an order the steps depend on: the protocol is started, the record is tested
// for data, the walks ask their questions, the validation runs, the XML is built and checked, and
// only then is the parent or the settings store written. Every return before that last step leaves
// the stored record as it was.
bool RecordSave::run()
{
    const bool settings = r_.settingsMode();
    save_.agentFieldsEmpty = true;
    frame::ProtocolKind protocol = frame::ProtocolKind::Saving;
    frame::WriteProtocol(true, QString(), 0, frame::ProtocolError, false, p_.formname, false, true, false, -1,
                         protocol);
    // Taken over after the call, so the findings, the summary and the file shown all go by the
    // value the call left in the variable.
    save_.protocol = protocol;
    r_.view().showStatus(QStringLiteral("Сохранение..."));

    if (settings) {
        // Settings count as filled electronic data at all times: they skip the questions about
        // printed fields but still go through the validation.
        hasData_ = true;
        save_.electronicData = true;
    } else {
        clearDependentMarks();
        hasData_ = recordHasData();
    }

    if (hasData_ && !settings) {
        if (!printAndElectronicWalk()) {
            end(NotSaved);
            return false;
        }
        const bool underMain = r_.ParentEditor == nullptr;
        // Some printed field is filled but the electronic part is empty. Under another editor that
        // is refused outright; under the main window the user may go on.
        if (!save_.electronicData && firstEmptyPrint_ == -2) {
            if (!underMain) {
                platform::prompts().warning(QStringLiteral("Не удалось сохранить документ, так как не заполнены "
                                                           "сведения для электронного документа."));
                end(NotSaved);
                return false;
            }
            if (platform::prompts().question(
                    QStringLiteral("Не заполнены сведения для электронного документа. Продолжить сохранение?"),
                    MessageButtons::OkCancel, Answer::Ok)
                != Answer::Ok) {
                end(NotSaved);
                return false;
            }
        }
        // An empty printed-document field stays empty: the protocol says so.
        if (firstEmptyPrint_ >= 0 && printEmptyMet_ && save_.electronicData)
            save_.finding(QStringLiteral("Не заполнено поле для печатного документа \"")
                              + r_.sCM().value(document::fieldRowOf(firstEmptyPrint_)) + u'"',
                          frame::ProtocolWarning);
    }

    if (hasData_) {
        if (save_.electronicData) {
            // Runs before the validation so that the result is already in save_ when the hook gets
            // it.
            if (save_.kind == u"Declarant" && !r_.IsDeclarant03)
                agentWalk();
            if (!validationWalk()) {
                end(NotSaved);
                return false;
            }
        }
        // Errors end the save with no way to go on, unlike the warnings further down; the answer
        // only decides whether the protocol is opened.
        if (save_.counters().errors > 0) {
            appendSummary();
            if (platform::prompts().question(QStringLiteral("При сохранении в введенных данных обнаружены критические "
                                                            "ошибки. \"ОК\" - открыть протокол ошибок."),
                                             MessageButtons::OkCancel, Answer::Ok)
                == Answer::Ok)
                showProtocol();
            end(QStringLiteral("Сохранение не выполнено. Обнаружены ошибки."));
            return false;
        }
        // The settings are stored with the write-back, once nothing can refuse the save.
        if (save_.electronicData && !settings)
            BuildRecordXml(save_);
        // The check follows the build, so the finished XML is there for it, and precedes the
        // summary, so its findings are counted.
        if (const auto& check = saveHooks().CheckPrintConsistency)
            check(save_);
        appendSummary();
        // The buttons work the other way round from the earlier questions: OK gives up the save
        // and Cancel goes on with it. The protocol is shown in both cases.
        if (save_.counters().warnings > 0) {
            const Answer a = platform::prompts().question(
                QStringLiteral("При сохранении в введенных данных сформированы предупреждения. Предупреждения не "
                               "являются ошибками, они выдаются, если есть сомнения (несоответствия) в правильности "
                               "введенной информации. \"ОК\" - не сохранять и открыть протокол ошибок, \"Отмена\" - "
                               "продолжить сохранение."),
                MessageButtons::OkCancel, Answer::Ok);
            showProtocol();
            if (a == Answer::Ok) {
                end(QStringLiteral("Сохранение отменено.Сформированы предупреждения."));
                return false;
            }
        }
    }

    bool written = true;
    if (settings) {
        // An empty text means that the settings were stored.
        failure_ = SaveSettings(r_);
        written = failure_.isEmpty();
    } else {
        // A text that opened damaged is replaced or cleared only when the user says so.
        if (r_.recordDamaged()
            && platform::prompts().question(QStringLiteral("Сохраненные ранее сведения повреждены и будут заменены. "
                                                           "Продолжить сохранение?"),
                                            MessageButtons::YesNo, Answer::No)
                   != Answer::Yes) {
            end(NotSaved);
            return false;
        }
        written = writeBack();
        if (!written && failure_.isEmpty()) {
            end(NotSaved); // nothing was stored anywhere
            return false;
        }
    }

    bool result = false;
    if (written) {
        // Tells the opener of the window that something was stored.
        frame::DialogAccepted() = true;
        result = true;
        // Forgotten now that it has been replaced, so the next save does not ask about it again.
        r_.DamagedRecordText.clear();
        end(QStringLiteral("Сохранено успешно."));
        r_.setNoSaveM(false);
        ЗаголовокОкна(r_);
    } else {
        platform::prompts().warning(QStringLiteral("При сохранении данных произошла ошибка: ") + failure_ + u'.');
        end(QStringLiteral("Сохранено с ошибками."));
    }
    // Reached after a failed write as well, but not after one of the early returns above.
    WriteEditorFilesAfterSave(r_);
    return result;
}

} // namespace

RecordSaveContext::RecordSaveContext(NestedRecord& r) : record(r), kind(r.kindKeys().value(0))
{
    // The menu offers two kinds, or four with Declarant03; one past them means none is checked.
    const int last = r.IsDeclarant03 ? 3 : 1;
    // Every kind out of range becomes one past the last. With Declarant03 the last is 3, so 5 or
    // -1 becomes 4; without it the last is 1, so 3 becomes 2. The filter then treats none of the
    // offered kinds as chosen.
    declarantKind = r.declarantKind >= 0 && r.declarantKind <= last ? r.declarantKind : last + 1;
}

void RecordSaveContext::finding(const QString& message, int severity)
{
    // The message goes to the protocol this save was started with, the same one whose counters and
    // file run() uses later.
    frame::WriteProtocol(false, message, frame::ProtocolFreeMessage, severity, false, QString(), false, true, false, -1,
                         protocol);
}

void WriteEditorFilesAfterSave(NestedRecord& record)
{
    // A settings window has no record lists or editor settings to write after its save.
    if (record.settingsMode())
        return;
    editing::СохранитьСписки(record);
    record.view().saveColumnLists();
    editing::СохранитьНастройки(record);
}

RecordSaveHooks& saveHooks()
{
    // One set of hooks serves all saves and is created at the first call. A hook left empty is
    // skipped, since each place tests it before calling.
    static RecordSaveHooks hooks;
    return hooks;
}

QString storedRecordText(const platform::XmlDocument& document, const QString& kind)
{
    // An empty result tells writeBack that the record could not be formed, and the save then fails
    // with that reason.
    if (document.isNull() || document.root().isNull())
        return {};
    return project::Fragment::ofDocument(document).recordText(kind);
}

bool SaveRecord(NestedRecord& record, bool /*close*/)
{
    return RecordSave(record).run();
}

} // namespace kvx::nested_editor::records
