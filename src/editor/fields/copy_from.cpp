// The copy command: one field, one table or every field of a section copy taken from another
// copy of the same section. A filled target is never overwritten silently: the user chooses
// to clear it, to append to it or to leave it.

#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "document/element_codes.h"
#include "document/grid_emptiness.h"
#include "document/grid_utilities.h"
#include "editor/fields/cell_editing_p.h"
#include "editor/fields/cell_styles.h"
#include "editor/fields/field_actions.h"
#include "editor/pages/section_pages.h"
#include "frame/dialog_state.h"
#include "frame/text_normalisation.h"
#include "frame/widgets/choice_dialog.h"
#include "platform/prompts.h"

#include <QComboBox>
#include <QGroupBox>

#include <set>

namespace kvx::editor::fields {

using platform::Answer;
using platform::MessageButtons;
namespace kinds = document::kinds;

namespace {

const QString Cancelled = QStringLiteral("Копирование отменено.");

Answer ask(const QString& text, MessageButtons buttons)
{
    return platform::prompts().question(text, buttons,
                                        buttons == MessageButtons::YesNoCancel ? Answer::No : Answer::None);
}

// The columns whose look depends on their text; copyTable repaints a copied cell under one of
// these headings.
bool isStyleCaption(const QString& caption)
{
    return caption == QStringLiteral("Цвет точки") || caption == QStringLiteral("Цвет линии")
           || caption == QStringLiteral("Тип точки") || caption == QStringLiteral("Тип линии");
}

} // namespace

// What one run of CopyFrom carries from field to field. It lives on that method's stack and is
// passed by reference, so the answer given for the first filled field serves the later ones, and a
// partner already written is not visited again.
struct FieldActions::CopyRun {
    bool allFields = false;
    int base = 0; // the element code of field row 0 of the target copy
    int sourceCopy = 1;
    Answer fieldsAnswer = Answer::None; // the fields question not asked yet
    std::set<int> written;              // rows written as the partner of another field in this run
};

// Finds out what to copy, lets the user choose the source copy and then goes through the field
// rows. A cell editor stands for its table, the tab bar or the lack of an active field means the
// whole section, and otherwise the active field is copied alone. With docxml a field is required
// and the work goes to CopyDocumentDetails, before the section checks are reached.
void FieldActions::CopyFrom(bool docxml)
{
    const definitions::DefinitionStore& d = doc().definitions();
    QObject* a = active();
    int code = -1;
    bool allFields = false;
    if (cellEditorOf(a)) {
        code = editing_.EditedGridCode;
    } else if (a && a->objectName() == QLatin1String("TS1") && !docxml) {
        allFields = true;
    } else {
        code = activeCode();
        if (code < 0) {
            if (docxml) {
                platform::prompts().warning(QStringLiteral("Сначала выберите показатель для копирования."));
                return;
            }
            allFields = true;
        }
    }

    if (docxml) {
        int tableRow = -1;
        if (d.FieldKind.value(document::fieldRowOf(code)) == kinds::Table) {
            const document::FlexGrid* g = doc().Элемент(code, 0).grid();
            tableRow = g ? g->row() : 1;
            // Row 0 holds the headings, so the row must lie in 1 to rows() - 1: with rows() of 5
            // the rows 1 to 4 are kept, while 0 or 5 becomes 1.
            if (!g || tableRow < 1 || tableRow > g->rows() - 1)
                tableRow = 1;
        }
        // An editor window passes itself on to the main window's actions, so that the records of
        // both windows can be offered as sources.
        if (mainActions_)
            mainActions_->CopyDocumentDetails(code, tableRow, this);
        else
            CopyDocumentDetails(code, tableRow);
        return;
    }

    const QString tag = selectedTag();
    const int s = d.НомерРаздела(tag);
    if (!d.SectionMultiCopy.value(s, false)) {
        platform::prompts().warning(
            QStringLiteral("Копирование не предусмотрено, так как раздел не является множественным."));
        return;
    }
    // DialogMode goes both ways: it tells the dialog what to show and afterwards holds the chosen
    // copy number, read into sourceCopy below. DialogAccepted is reset so that an earlier dialog's
    // acceptance cannot count for this one.
    frame::DialogMode() = frame::ChoiceModeCopyFrom;
    frame::DialogAccepted() = false;
    {
        frame::frmInput dialog;
        dialog.setWindowTitle(QStringLiteral("Копировать") + (allFields ? QStringLiteral(" все поля") : QString())
                              + QStringLiteral(" из раздела..."));
        dialog.Frame6->setTitle(QStringLiteral("Выберите раздел из списка:"));
        const QString caption = selectedCaption();
        for (const Tab& t : tabs())
            if (t.caption != caption && t.tag == tag)
                dialog.Est->addItem(t.caption, document::copyOfCaption(t.caption));
        if (dialog.Est->count() == 0) {
            platform::prompts().warning(
                QStringLiteral("Копирование не выполнено, так как не найдены другие вкладки раздела \"")
                + d.SectionTabCaptions.value(s) + QStringLiteral("\"."));
            return;
        }
        dialog.Est->setCurrentIndex(0);
        runDialog(dialog);
    }
    if (!frame::DialogAccepted()) {
        status(Cancelled);
        return;
    }

    CopyRun run;
    run.allFields = allFields;
    run.sourceCopy = frame::DialogMode();
    const int fieldRow = document::fieldRowOf(code);
    // Codes within a section copy differ by the field row, so taking the row off the code gives
    // row 0 and base + row reaches the other fields. For the whole section the base comes from the
    // selected tab, since there is no field code to start from.
    run.base = allFields ? document::elementCode(document::copyOfCaption(selectedCaption()), 0) : code - fieldRow;
    const int first = allFields ? 0 : fieldRow;
    const int last = allFields ? d.fieldRowCount() - 1 : fieldRow;
    for (int row = first; row <= last; ++row) {
        if (d.SectionKey.value(row) != tag)
            continue;
        editing_.УбратьКомбо();
        const QString kind = d.FieldKind.value(row);
        bool goOn = true;
        if (kind == kinds::Browse || kind == kinds::Text || kind == kinds::TextDate || kind == kinds::Combo
            || kind == kinds::Record || kind == kinds::Date) {
            goOn = copyField(run, row);
        } else if (kind == kinds::Table) {
            goOn = copyTable(run, row);
        } else if (!allFields) {
            platform::prompts().warning(QStringLiteral("К сожалению, копирование данного реквизита не предусмотрено."));
            goOn = false;
        }
        // False comes back just for a single field or table that was refused or cancelled. In a
        // run over all fields the helpers return true, and kinds that cannot be copied are passed
        // over without a message.
        if (!goOn)
            return;
    }
    editing_.УбратьКомбо();
}

void FieldActions::writeField(CopyRun& run, int row, const QString& value)
{
    doc().Элемент(run.base + row, 0).setText(value);
}

// Copies one field, asking first when the target is filled, and takes the partner of a record or
// display text along. False stops a single-field copy.
bool FieldActions::copyField(CopyRun& run, int row)
{
    const definitions::DefinitionStore& d = doc().definitions();
    // Cancelling the fields question leaves the remaining fields alone, empty ones included;
    // tables are still copied, as copyTable asks its own question.
    if (run.allFields && (run.fieldsAnswer == Answer::Cancel || run.written.count(row)))
        return true;
    const QString kind = d.FieldKind.value(row);
    const bool raw = kind == kinds::Browse || kind == kinds::Record;
    const auto value = [&](int code) {
        const QString t = doc().Элемент(code, 0).text();
        return raw ? t : frame::CleanCellText(t, true);
    };
    const int sourceCode = document::elementCode(run.sourceCopy, row);
    QString target = value(run.base + row);
    const QString source = value(sourceCode);
    const bool display = kind == kinds::Text && d.ActionCode.value(row) == QLatin1String("1");
    // Dates, records and display texts make sense as a whole, so they can be replaced but not
    // lengthened.
    const bool appendable = !(kind == kinds::Date || kind == kinds::Record || display);
    bool append = false;
    if (run.allFields && target.isEmpty() && source.isEmpty())
        return true;

    if (!target.isEmpty()) {
        if (!run.allFields) {
            const Answer a =
                appendable
                    ? ask(QStringLiteral("Поле уже заполнено. \"Да\" - очистить поле, \"Нет\" - дозаписать поле, "
                                         "\"Отмена\" - не выполнять копирование."),
                          MessageButtons::YesNoCancel)
                    : ask(QStringLiteral("Поле уже заполнено. \"Да\" - очистить поле, \"Нет\" - не выполнять "
                                         "копирование."),
                          MessageButtons::YesNo);
            if (a == Answer::Yes) {
                target.clear();
            } else if (a == Answer::No && appendable) {
                append = true;
            } else {
                status(Cancelled);
                return false;
            }
        } else {
            // A filled field is never replaced by nothing, nor replaced without the fields
            // question; one that cannot be appended to stays when the answer is to append.
            if (source.isEmpty() || (!appendable && source == target))
                return true;
            // Asked at the first filled field that needs an answer and kept in the run, so the
            // user sees the question once.
            if (run.fieldsAnswer == Answer::None)
                run.fieldsAnswer =
                    ask(QStringLiteral("Выберите действие для уже заполненных полей: \"Да\" - очищать поля, "
                                       "\"Нет\" - дозаписывать поля, \"Отмена\" - не выполнять копирование "
                                       "полей."),
                        MessageButtons::YesNoCancel);
            if (run.fieldsAnswer == Answer::Cancel || (run.fieldsAnswer == Answer::No && !appendable))
                return true;
            if (run.fieldsAnswer == Answer::Yes)
                target.clear();
            else
                append = true;
        }
    }
    // "A" and "B" give "A, B"; a target that already ends in a comma gets no second one, so "A,"
    // and "B" give "A,B". An empty source adds no separator.
    if (append) {
        target = frame::trimSpaces(target);
        if (!source.isEmpty() && !target.endsWith(u','))
            target += QStringLiteral(", ");
    }
    writeField(run, row, target + source);

    // A record and its display text go together.
    int partner = -1;
    // A display text looks upwards for the nearest record, a record looks downwards for the
    // nearest display text. With a record in row 5 and its display text in row 6, either one finds
    // the other. A partner from another section is rejected below.
    if (display) {
        for (int j = row - 1; j >= 0 && partner < 0; --j)
            if (d.FieldKind.value(j) == kinds::Record)
                partner = j;
    } else if (kind == kinds::Record) {
        for (int j = row + 1; j < d.fieldRowCount() && partner < 0; ++j)
            if (d.FieldKind.value(j) == kinds::Text && d.ActionCode.value(j) == QLatin1String("1"))
                partner = j;
    }
    if (partner >= 0 && d.SectionKey.value(partner) == d.SectionKey.value(row)) {
        const QString value = doc().Элемент(document::elementCode(run.sourceCopy, partner), 0).text();
        // In a run over all fields a blank partner is not written, so it cannot wipe a filled
        // target. It is still entered in written: the loop would otherwise come to the display
        // text after its record and treat it as a separate field.
        if (!run.allFields || !value.trimmed().isEmpty())
            writeField(run, partner, value);
        run.written.insert(partner);
    }
    markModified();
    return true;
}

// Copies the rows of one table. A filled target brings up its own question, apart from the one for
// fields, and cancelling it in a run over all fields skips this table alone.
bool FieldActions::copyTable(CopyRun& run, int row)
{
    const definitions::DefinitionStore& d = doc().definitions();
    document::FlexGrid* source = doc().Элемент(document::elementCode(run.sourceCopy, row), 0).grid();
    document::FlexGrid* target = doc().Элемент(run.base + row, 0).grid();
    if (!source || !target)
        return true;
    if (document::IsGridBlank(*source)) {
        if (run.allFields)
            return true;
        platform::prompts().warning(QStringLiteral("Нет строк для копирования!"));
        return false;
    }
    bool append = false;
    if (!document::IsGridBlank(*target)) {
        const Answer a =
            ask(QStringLiteral("Таблица \"") + d.Caption.value(row)
                    + QStringLiteral("\" уже заполнена. \"Да\" - очистить таблицу, \"Нет\" - добавить строки в "
                                     "конец таблицы, \"Отмена\" - не выполнять копирование."),
                MessageButtons::YesNoCancel);
        if (a == Answer::Yes) {
            doc().ОчиститьТаблицу(target);
        } else if (a == Answer::No) {
            append = true;
        } else {
            if (run.allFields)
                return true;
            status(Cancelled);
            return false;
        }
    }
    target->setRedraw(false);
    for (int r = 1; r < source->rows(); ++r) {
        // The first source row goes into the target's last row unless rows are being appended;
        // later ones get a new row. Three source rows thus fill rows 1 to 3 of a target with one
        // blank row, and rows 3 to 5 when appended to one with two filled rows.
        if (r > 1 || append)
            target->setRows(target->rows() + 1);
        const int tr = target->rows() - 1;
        for (int c = 1; c < source->cols(); ++c) {
            target->setTextMatrix(tr, c, source->textMatrix(r, c));
            if (isStyleCaption(target->textMatrix(0, c)))
                PaintStyleCell(*target, tr, c);
        }
    }
    target->setRedraw(true);
    // Column 0 is left out of the copy above, so the rows are numbered once the final row count is
    // known.
    document::NumberGridRows(*target, doc());
    markModified();
    return true;
}

} // namespace kvx::editor::fields
