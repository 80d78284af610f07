// The method and accuracy tables of the measurements: one row per characteristic point of the
// coordinate tables of every location copy, with the method, or the formula of the point's mean
// square error.
#include "calculation/computations.h"

#include "definitions/definition_store.h"
#include "document/copy_operations.h"
#include "document/grid_emptiness.h"
#include "document/grid_utilities.h"
#include "document/section_keys.h"
#include "frame/numbers.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace kvx::calculation {

using document::Document;
using document::FlexGrid;

namespace {

const QString MethodText = QStringLiteral("Геодезический метод");
const QString NoSourceText = QStringLiteral(
    "Сначала заполните таблицу \"2.2. Сведения о координатах специальных меток\" или таблицу \"2.3. Сведения о "
    "характерных точках границ помещения, в котором расположено машино-место\" в разделе \"Местоположение\".");

QString defaultUsedText(const QString& tabCaption)
{
    return QStringLiteral("В таблице координат характерных точек в разделе \"") + tabCaption
           + QStringLiteral("\" в некоторых строках не указана средняя квадратическая погрешность положения точек, "
                            "при расчете использовано значение по умолчанию \"0.1\". Введите нужное значение в "
                            "таблицу и повторите расчет при необходимости.");
}

bool filled(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t != u"-";
}

// A check box of the first copy of the settings section; a missing one is off.
bool settingChecked(Document& doc, const QString& id)
{
    const int row = doc.definitions().НомерЗакладки(id);
    return row >= 0 && doc.Элемент(document::elementCode(1, row)).checked();
}

// The (contour, point) pairs of the target's rows; an empty contour and "-" are one contour.
class WrittenPoints {
public:
    explicit WrittenPoints(const FlexGrid& g)
    {
        keys_.reserve(g.rows());
        for (int r = 1; r < g.rows(); ++r)
            add(g.textMatrix(r, 1), g.textMatrix(r, 2));
    }
    bool contains(const QString& contour, const QString& point) const { return keys_.contains(key(contour, point)); }
    void add(const QString& contour, const QString& point) { keys_.insert(key(contour, point)); }

private:
    static std::pair<QString, QString> key(const QString& contour, const QString& point)
    {
        return {contour == u"-" ? QString() : contour, point};
    }
    QSet<std::pair<QString, QString>> keys_;
};

// The formula of a point's mean square error Mt from its text in metres (a comma read as a
// point); no number gives the default 0.1 and says so through `defaultUsed`.
QString meanSquareErrorFormula(const QString& mtText, bool valuesOnly, bool* defaultUsed)
{
    double mt = frame::LeadingNumber(QString(mtText).replace(u',', u'.'));
    if (mt == 0) {
        mt = 0.1;
        if (defaultUsed)
            *defaultUsed = true;
    }
    const QString m = frame::formatFixed(frame::roundHalfToEven(mt / std::sqrt(2.0), 2), 2).replace(u',', u'.');
    const QString total = frame::formatFixed(mt, 2).replace(u',', u'.');
    const QString values = QStringLiteral("<sqrt>(") + m + QStringLiteral("<2>+") + m + QStringLiteral("<2>)=") + total;
    return valuesOnly ? QStringLiteral("Mt=") + values : QStringLiteral("Mt=<sqrt>(Mo<2>+M1<2>)=") + values;
}

// The formula texts of the Mt texts met in the run: the same few values stand in most rows.
class Formulas {
public:
    explicit Formulas(bool valuesOnly) : valuesOnly_(valuesOnly) {}
    QString of(const QString& mtText, bool* defaultUsed)
    {
        auto it = known_.constFind(mtText);
        if (it == known_.cend()) {
            bool defaulted = false;
            it = known_.insert(mtText, {meanSquareErrorFormula(mtText, valuesOnly_, &defaulted), defaulted});
        }
        if (it->second)
            *defaultUsed = true;
        return it->first;
    }

private:
    bool valuesOnly_;
    QHash<QString, std::pair<QString, bool>> known_;
};

} // namespace

Outcome fillAccuracyTable(Document& doc, const CalculationTarget& t, CalculationContext& ctx)
{
    const definitions::DefinitionStore& d = doc.definitions();
    FlexGrid* target = doc.Элемент(t.code, 0).grid();
    if (!target)
        return Outcome::Done;
    const bool accuracy = t.fieldId == u"ИРТочностьТочек";
    const bool emptyRowBetweenContours = settingChecked(doc, QStringLiteral("СВставитьПустую"));
    Formulas formulas(accuracy && settingChecked(doc, QStringLiteral("Cформула")));
    const int section = d.НомерРаздела(document::sections::Location);
    const int tableRows[] = {d.НомерЗакладки(QStringLiteral("МСвКоор")),
                             d.НомерЗакладки(QStringLiteral("МсвХарГраниц"))};

    QString contour;
    bool dataWritten = false;
    bool written = false;
    int tables = 0;
    std::optional<WrittenPoints> present;
    for (int copy : doc.sectionCopies().addedCopies(section)) {
        for (int tableRow : tableRows) {
            const FlexGrid* source = gridOf(doc, tableRow, document::elementCode(copy, 0));
            if (!source || document::IsGridEmpty(source))
                continue;
            if (++tables == 1) {
                if (!clearOrKeep(doc, *target, SelectedTableFillText, ctx))
                    return Outcome::Stopped;
                present.emplace(*target);
            }
            // A later table is set off from the rows above by one empty row, added with its
            // first new point, so a rerun that finds every point adds nothing.
            bool separate =
                tables > 1 && !document::IsGridEmpty(target) && !document::IsGridRowEmpty(*target, target->rows() - 1);
            if (tables > 1)
                dataWritten = false;
            bool defaultUsed = false;
            for (int r = 1; r < source->rows(); ++r) {
                const QString first = source->textMatrix(r, 1);
                if (!filled(source->textMatrix(r, 2))) {
                    if (emptyRowBetweenContours && dataWritten)
                        target->setRows(target->rows() + 1);
                    if (emptyRowBetweenContours)
                        dataWritten = false;
                    if (filled(first))
                        contour = first;
                    continue;
                }
                if (!filled(first) || present->contains(contour, first))
                    continue;
                if (separate)
                    target->setRows(target->rows() + 1);
                separate = false;
                const bool reuse =
                    target->rows() == 2 && target->textMatrix(1, 1).isEmpty() && target->textMatrix(1, 2).isEmpty();
                if (!reuse)
                    target->setRows(target->rows() + 1);
                const int row = target->rows() - 1;
                target->setTextMatrix(row, 1, contour);
                target->setTextMatrix(row, 2, first);
                target->setTextMatrix(row, 3,
                                      accuracy ? formulas.of(source->textMatrix(r, 4), &defaultUsed) : MethodText);
                present->add(contour, first);
                dataWritten = true;
                written = true;
            }
            if (defaultUsed)
                ctx.prompts.information(defaultUsedText(document::sectionTabCaption(doc, section, copy)));
        }
    }
    if (tables == 0) {
        ctx.prompts.information(NoSourceText);
        return Outcome::Stopped;
    }
    if (written)
        ctx.markModified();
    document::RenumberAllGrids(doc);
    return Outcome::Done;
}

} // namespace kvx::calculation
