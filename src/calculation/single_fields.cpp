// The single-field computations: the self-regulating organisation, the address classifier's
// path, the act's sheets, the menus of the free-text fields and the sheet count's explanation.
#include "calculation/computations.h"

#include "address/classifier_location.h"
#include "definitions/definition_store.h"
#include "frame/file_paths.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"
#include "platform/files.h"
#include "platform/program_folder.h"

#include <cmath>

namespace kvx::calculation {

using document::Document;

namespace {

const QString KladrFile = QStringLiteral("kladr.mdb");

// Writes a field's text; true when it changed.
bool writeText(Document& doc, int code, const QString& text)
{
    const document::ElementHandle h = doc.Элемент(code, 0);
    // An unresolved handle counts as unchanged. Equal text is not written again, so callers that
    // mark the document on true leave it unmarked.
    if (!h || h.text() == text)
        return false;
    return h.setText(text);
}

} // namespace

// The field is emptied before the source is looked up, so once the user agrees to refill, a source
// table row that is not found leaves it empty.
Outcome copySelfRegulatingOrganisation(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    const bool act = t.fieldId == u"АктЗИСРО";
    const int source = doc.definitions().НомерЗакладки(act ? QStringLiteral("АктКИСРО") : QStringLiteral("КИСРО"));
    const QString before = doc.Элемент(t.code, 0).text();
    // Text that cleans to nothing is overwritten without a question.
    if (!frame::CleanCellText(before, false).isEmpty()) {
        if (!askFieldFill(ctx, t.fieldRow))
            return Outcome::Stopped;
        writeText(doc, t.code, QString());
    }
    if (source >= 0)
        writeText(doc, t.code, doc.Элемент(source, 0).text());
    // Compared with the text held at the start, not with the result of either write: emptying the
    // field and refilling it with the same text is no modification.
    if (doc.Элемент(t.code, 0).text() != before)
        ctx.markModified();
    return Outcome::Done;
}

QStringList kladrCandidates()
{
    // The places the address dialog looks in, but a database file in the program folder.
    QStringList paths = address::ClassifierPathCandidates(QString());
    // The last candidate gives way to the program folder's file, tried after the others.
    // removeLast needs a non-empty list.
    paths.removeLast();
    paths << platform::ProgramFolder::filePath(KladrFile);
    return paths;
}

Outcome findKladrPath(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    // The first existing file wins, and its path replaces the field's text without a question.
    // When none exists the field keeps its text.
    for (const QString& path : kladrCandidates()) {
        if (!frame::SharedFileSystem().fileExists(path))
            continue;
        if (writeText(doc, t.code, path))
            ctx.markModified();
        return Outcome::Done;
    }
    ctx.prompts.information(QStringLiteral("Адресный классификатор (КЛАДР) не найден."));
    return Outcome::Done;
}

// Adds the sheets of the listed appendices to the act's own count. An own count of 3 and two named
// rows reading 2 and 0 give 3 + 2 + 1 = 6. Without the appendices grid the field stays as it was.
Outcome countActSheets(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    const definitions::DefinitionStore& d = doc.definitions();
    double n = 0;
    if (const int own = d.НомерЗакладки(QStringLiteral("КСАкт")); own >= 0)
        n = frame::roundHalfToEven(frame::LeadingNumber(doc.Элемент(own + t.copyBase, 0).text()));
    // The act counts as at least one sheet when its own number rounds to zero: 0.5 goes to the
    // even 0 and so becomes 1.
    if (n == 0)
        n = 1;
    const document::FlexGrid* g = gridOf(doc, d.НомерЗакладки(QStringLiteral("АктСДПриложения")), t.copyBase);
    if (!g)
        return Outcome::Done;
    for (int r = 1; r < g->rows(); ++r) {
        const QString document = frame::CleanCellText(g->textMatrix(r, 1), false);
        // A row counts by its document name alone; a sheet number beside an empty or "-" name is
        // ignored.
        if (document.isEmpty() || document == u"-")
            continue;
        const double sheets = frame::LeadingNumber(frame::CleanCellText(g->textMatrix(r, 2), false));
        // The running total is rounded at each row, halves to even: 2 + 2.5 = 4.5 becomes 4, while
        // 3 + 2.5 = 5.5 becomes 6.
        n = sheets == 0 ? n + 1 : frame::roundHalfToEven(n + sheets);
    }
    if (writeText(doc, t.code, frame::formatNumber(n)))
        ctx.markModified();
    return Outcome::Done;
}

// The menu comes from a service that may not be registered; then the computation is reported as
// not available. The result is Done either way.
Outcome showFieldMenu(Document& doc, const CalculationTarget& t, CalculationContext&)
{
    if (!calculationServices().showFieldPopupMenu) {
        reportComputationNotAvailable(doc, t);
        return Outcome::Done;
    }
    calculationServices().showFieldPopupMenu(t.code);
    return Outcome::Done;
}

Outcome explainActSheets(Document&, const CalculationTarget&, CalculationContext& ctx)
{
    ctx.prompts.information(QStringLiteral(
        "Количество страниц вписывается в это поле автоматически после формирования документа в Word или Writer. "
        "Нажмите кнопку \"Печать\", после чего будет сформирован документ и вписано количество страниц в это поле. "
        "В разделе \"Содержание\" при выполнении расчета номеров страниц кнопкой \"Рассчитать / заполнить\" это "
        "количество страниц будет учтено."));
    ctx.showStatus(DoneStatus);
    return Outcome::Done;
}

} // namespace kvx::calculation
