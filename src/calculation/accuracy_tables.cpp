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

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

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

// A cell read in place holds more than spaces (as QString::trimmed takes them) and "-".
bool filled(QAnyStringView text)
{
    return text.visit([](auto v) {
        qsizetype b = 0;
        qsizetype e = v.size();
        while (b < e && QChar(v[b]).isSpace())
            ++b;
        while (e > b && QChar(v[e - 1]).isSpace())
            --e;
        return e > b && !(e - b == 1 && QChar(v[b]) == u'-');
    });
}

// A check box of the first copy of the settings section; a missing one is off.
bool settingChecked(Document& doc, const QString& id)
{
    const int row = doc.definitions().НомерЗакладки(id);
    return row >= 0 && doc.Элемент(document::elementCode(1, row)).checked();
}

// The (contour, point) pairs of the target's rows; an empty contour and "-" are one contour.
// Held as the target's row numbers by a hash of their texts: a pair is compared where the grid
// keeps it, and no text is made for it.
class WrittenPoints {
public:
    explicit WrittenPoints(const FlexGrid& g) : grid_(g)
    {
        for (int r = 1; r < g.rows(); ++r)
            add(r);
    }
    bool contains(QAnyStringView contour, QAnyStringView point) const
    {
        if (slots_.empty())
            return false;
        const size_t h = hash(contour, point);
        for (size_t i = h & mask(); slots_[i].row; i = (i + 1) & mask())
            if (slots_[i].hash == h && grid_.textView(slots_[i].row, 2) == point
                && contourOf(slots_[i].row) == plain(contour))
                return true;
        return false;
    }
    // The pair the target's row holds now.
    void add(int row)
    {
        if (2 * (count_ + 1) > slots_.size())
            grow();
        place({hash(contourOf(row), grid_.textView(row, 2)), row});
        ++count_;
    }

private:
    struct Slot {
        size_t hash = 0;
        int row = 0; // 0: free
    };
    static QAnyStringView plain(QAnyStringView contour)
    {
        return contour == QLatin1StringView("-") ? QAnyStringView() : contour;
    }
    QAnyStringView contourOf(int row) const { return plain(grid_.textView(row, 1)); }
    static void mix(QAnyStringView text, size_t& h)
    {
        text.visit([&h](auto v) {
            for (qsizetype i = 0; i < v.size(); ++i)
                h = (h ^ QChar(v[i]).unicode()) * 1099511628211ull;
        });
        h = (h ^ 0x10000) * 1099511628211ull; // no character: the end of a text
    }
    static size_t hash(QAnyStringView contour, QAnyStringView point)
    {
        size_t h = 1469598103934665603ull;
        mix(plain(contour), h);
        mix(point, h);
        return h ^ (h >> 29);
    }
    size_t mask() const { return slots_.size() - 1; }
    void place(const Slot& s)
    {
        size_t i = s.hash & mask();
        while (slots_[i].row)
            i = (i + 1) & mask();
        slots_[i] = s;
    }
    void grow()
    {
        std::vector<Slot> old(std::max<size_t>(64, 2 * slots_.size()));
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.row)
                place(s);
    }
    const FlexGrid& grid_;
    std::vector<Slot> slots_; // a power of two of them, at most half in use
    size_t count_ = 0;
};

// A cell's text as UTF-16, widened into `buffer` when the grid holds it as Latin-1.
QStringView utf16(QAnyStringView text, std::u16string& buffer, QString& other)
{
    return text.visit([&](auto v) -> QStringView {
        if constexpr (std::is_same_v<decltype(v), QStringView>) {
            return v;
        } else if constexpr (std::is_same_v<decltype(v), QLatin1StringView>) {
            buffer.resize(size_t(v.size()));
            std::transform(v.begin(), v.end(), buffer.begin(), [](char c) { return char16_t(uchar(c)); });
            return QStringView(buffer);
        } else {
            other = v.toString();
            return QStringView(other);
        }
    });
}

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

// The formula texts of the Mt texts met in the run: the same few values stand in most rows,
// found among the first ones without a text made for the cell.
class Formulas {
public:
    explicit Formulas(bool valuesOnly) : valuesOnly_(valuesOnly) {}
    const QString& of(QAnyStringView mtText, bool* defaultUsed)
    {
        const Known* k = nullptr;
        for (const Known& f : few_)
            if (f.text == mtText) {
                k = &f;
                break;
            }
        if (!k) {
            const QString text = mtText.toString();
            if (few_.size() < FewTexts) {
                few_.push_back(made(text));
                k = &few_.back();
            } else {
                auto it = many_.find(text);
                if (it == many_.end())
                    it = many_.insert(text, made(text));
                k = &*it;
            }
        }
        if (k->defaulted)
            *defaultUsed = true;
        return k->formula;
    }

private:
    struct Known {
        QString text;
        QString formula;
        bool defaulted = false;
    };
    static constexpr size_t FewTexts = 32;
    Known made(const QString& text) const
    {
        bool defaulted = false;
        QString formula = meanSquareErrorFormula(text, valuesOnly_, &defaulted);
        return {text, std::move(formula), defaulted};
    }
    bool valuesOnly_;
    std::vector<Known> few_;
    QHash<QString, Known> many_;
};

// A row number written from a buffer, as NumberGridRows writes it.
class RowNumber {
public:
    QStringView of(int row)
    {
        char digits[12];
        const int n = int(std::to_chars(digits, digits + sizeof digits, row).ptr - digits);
        std::copy(digits, digits + n, number_);
        return {number_, n};
    }

private:
    char16_t number_[12];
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
    bool grew = false;
    std::optional<WrittenPoints> present;
    std::vector<std::pair<int, QStringView>> cells;
    RowNumber number;
    std::u16string point;
    QString otherPoint;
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
                // Read in place: a text is made only for what is kept or written.
                const QAnyStringView first = source->textView(r, 1);
                if (!filled(source->textView(r, 2))) {
                    if (emptyRowBetweenContours && dataWritten) {
                        target->setRows(target->rows() + 1);
                        grew = true;
                    }
                    if (emptyRowBetweenContours)
                        dataWritten = false;
                    if (filled(first))
                        contour = first.toString();
                    continue;
                }
                if (!filled(first) || present->contains(contour, first))
                    continue;
                if (separate) {
                    target->setRows(target->rows() + 1);
                    grew = true;
                }
                separate = false;
                const bool reuse =
                    target->rows() == 2 && target->textView(1, 1).isEmpty() && target->textView(1, 2).isEmpty();
                if (!reuse) {
                    target->setRows(target->rows() + 1);
                    grew = true;
                }
                const int row = target->rows() - 1;
                // The new row's number with its texts, in one write of the row.
                const QString& third = accuracy ? formulas.of(source->textView(r, 4), &defaultUsed) : MethodText;
                cells.clear();
                if (!reuse)
                    cells.emplace_back(0, number.of(row));
                cells.emplace_back(1, QStringView(contour));
                cells.emplace_back(2, utf16(first, point, otherPoint));
                cells.emplace_back(3, QStringView(third));
                target->setRowTexts(row, cells);
                present->add(row);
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
    // Rows added leave the last one unnumbered to a renumbering of every grid; the new rows are
    // numbered already, so the target is numbered here as that renumbering would number it.
    if (grew)
        document::NumberGridRows(*target, doc);
    document::RenumberAllGrids(doc);
    return Outcome::Done;
}

} // namespace kvx::calculation
