// The declaration copy: the whole selected copy of "Декларация" overwritten with another copy.
#include "calculation/computations.h"

#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "document/section_copies.h"
#include "document/section_keys.h"
#include "frame/commands.h"
#include "frame/dialog_state.h"

namespace kvx::calculation {

using document::Document;
using platform::Answer;
using platform::MessageButtons;
using platform::MessageIcon;

namespace {

using document::sections::Declaration;

// Pairs the two copies field by field through the same field row. The copies must differ: a table
// is cleared in the target before the source is read, so copying a copy onto itself would lose its
// rows. Kinds other than text, combo, date and table are left as they are.
void copyFields(Document& doc, int sourceCopy, int targetCopy)
{
    namespace kinds = document::kinds;
    const definitions::DefinitionStore& d = doc.definitions();
    for (int row = 0; row < d.fieldRowCount(); ++row) {
        if (d.SectionKey.value(row) != Declaration)
            continue;
        const QString& kind = d.FieldKind[row];
        const document::ElementHandle from = doc.Элемент(document::elementCode(sourceCopy, row), 0);
        const document::ElementHandle to = doc.Элемент(document::elementCode(targetCopy, row), 0);
        // A field whose element is missing in either copy is passed over, and the rest are still
        // copied.
        if (!from || !to)
            continue;
        if (kind == kinds::Text || kind == kinds::Combo) {
            to.setText(from.text());
        } else if (kind == kinds::Date) {
            to.setDateTime(from.dateTime());
        } else if (kind == kinds::Table) {
            const document::FlexGrid* s = from.grid();
            document::FlexGrid* t = to.grid();
            if (!s || !t)
                continue;
            doc.ОчиститьТаблицу(t);
            // The target takes the source's row count, whether that is larger or smaller than
            // before. Columns are not resized, as both grids belong to the same field.
            t->setRows(s->rows());
            // Row 0 and column 0 are not copied: a source of 4 rows and 3 columns gives rows 1 to
            // 3 and columns 1 to 2, six cells.
            for (int r = 1; r < s->rows(); ++r)
                for (int c = 1; c < s->cols(); ++c)
                    t->setTextMatrix(r, c, s->textMatrix(r, c));
        }
    }
}

} // namespace

// Returns Stopped on every path, success included, so the common end is not run after it.
Outcome copyDeclaration(Document& doc, int targetCopy, CalculationContext& ctx)
{
    const int section = doc.definitions().НомерРаздела(Declaration);
    if (!doc.sectionCopies().added(section, targetCopy)) {
        noFieldFailure(ctx);
        return Outcome::Stopped;
    }
    const QString caption = document::sectionTabCaption(doc, section, targetCopy);
    if (ctx.prompts.question(QStringLiteral("Скопировать в раздел \"") + caption
                                 + QStringLiteral("\" данные из другого раздела? Внимание: уже введенные данные не "
                                                  "сохранятся."),
                             MessageButtons::YesNo)
        != Answer::Yes)
        return Outcome::Stopped;

    // The other copies in tab order: the added copies, ascending.
    QList<CopyChoiceItem> items;
    // Copy 1 is looked at even when the count is 0. With copies 1, 2 and 3 added and 2 as the
    // target, the list holds 1 and 3.
    for (int c = 1; c <= std::max(1, doc.sectionCopies().copyCount(section)); ++c)
        if (c != targetCopy && doc.sectionCopies().added(section, c))
            items.append({document::sectionTabCaption(doc, section, c), c});

    const auto notFound = [&ctx] {
        ctx.showStatus(NotCalculatedStatus);
        ctx.prompts.message(QStringLiteral("Не найдены разделы \"Декларация\" для копирования."), MessageIcon::Warning,
                            MessageButtons::Ok, Answer::Ok, {});
        return Outcome::Stopped;
    };
    // Comes before the test for the dialog, so having no other copy is reported even when no
    // dialog has been set.
    if (items.isEmpty())
        return notFound();
    if (!calculationServices().chooseDeclarationCopy) {
        frame::reportNotAvailable(QStringLiteral("Декларация: копирование"));
        return Outcome::Stopped;
    }
    const std::optional<int> chosen = calculationServices().chooseDeclarationCopy(items);
    if (!chosen)
        return Outcome::Stopped; // cancelled: nothing to say
    // OK with nothing chosen arrives as -1 and is caught here. The number is checked again because
    // the dialog is an outside function, and copyFields relies on an added copy other than the
    // target.
    if (*chosen <= 0 || !doc.sectionCopies().added(section, *chosen) || *chosen == targetCopy)
        return notFound();

    copyFields(doc, *chosen, targetCopy);
    // Marked once after all fields, without comparing old and new values.
    ctx.markModified();
    return Outcome::Stopped;
}

} // namespace kvx::calculation
