// The location text of the parts, composed from the parts table of the same copy: for each part
// its designation, its description of location and its position within the premises.
#include "calculation/computations.h"

#include "definitions/definition_store.h"
#include "document/grid_emptiness.h"

namespace kvx::calculation {

using document::Document;
using document::FlexGrid;
using platform::Answer;
using platform::MessageButtons;
using platform::MessageIcon;

namespace {

const QString PartsTable = QStringLiteral("ОбразЧастиБ");
const QString LineBreak = QStringLiteral("\r\n");

QString partsText(const FlexGrid& parts, int designation, int description, int position)
{
    QString text;
    const auto addLine = [&text](const QString& line) {
        if (!line.isEmpty())
            text += LineBreak + line;
    };
    for (int j = 1; j < parts.rows(); ++j) {
        if (document::IsGridRowEmpty(parts, j))
            continue;
        const QString part = parts.textMatrix(j, designation);
        // Consecutive rows of one designation describe one part.
        if (part != parts.textMatrix(j - 1, designation)) {
            if (j != 1)
                text += LineBreak;
            text += part;
        }
        addLine(parts.textMatrix(j, description));
        addLine(parts.textMatrix(j, position));
    }
    return text;
}

} // namespace

Outcome composePartsLocation(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    const definitions::DefinitionStore& d = doc.definitions();
    const document::ElementHandle field = doc.Элемент(t.code, 0);
    const int partsRow = d.НомерЗакладки(PartsTable);
    const FlexGrid* parts = gridOf(doc, partsRow, t.copyBase);
    // The parts table is looked at before anything is asked or emptied: without parts the
    // text the field holds stays.
    if (!parts || document::IsGridEmpty(parts)) {
        ctx.prompts.message(QStringLiteral("Сначала заполните таблицу \"") + d.Caption.value(partsRow)
                                + QStringLiteral("\"."),
                            MessageIcon::Warning, MessageButtons::Ok, Answer::Ok, {});
        return Outcome::Stopped;
    }
    if (!field.text().isEmpty()
        && ctx.prompts.message(QStringLiteral("Поле уже заполнено, заполнить заново?"), MessageIcon::Question,
                               MessageButtons::YesNo, Answer::None, {})
               != Answer::Yes)
        return Outcome::Stopped;
    const QString text = partsText(*parts, d.НомерГрафы(PartsTable, QStringLiteral("ЧастиБО")),
                                   d.НомерГрафы(PartsTable, QStringLiteral("ЧастиОписание")),
                                   d.НомерГрафы(PartsTable, QStringLiteral("ЧастиЭтажи")));
    if (field.text() != text) {
        field.setText(text);
        ctx.markModified();
    }
    return Outcome::Done;
}

} // namespace kvx::calculation
