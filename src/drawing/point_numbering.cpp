/*
 * Gathers the designated points of the project's point tables and gives designations to points
 * lacking them, in a table or in an imported list. Gathering and the search for the largest number
 * both walk the tables through forEachPointGrid. The two numbering functions share state in
 * DrawingData: CurrentSectionKey has to be set before gathering, which reads it to decide which
 * plain numbers count, and ProgramPointArray is then searched by place and extended as points are
 * designated, so later points see earlier results. Table rows count on from the tables' largest
 * number, while a list counts on from its options and leaves the counter advanced there.
 */
#include "drawing/point_numbering.h"

#include "definitions/definition_store.h"
#include "document/busy_flag.h"
#include "document/grid_emptiness.h"
#include "document/section_keys.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"
#include "platform/prompts.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace kvx::drawing {

using document::FlexGrid;
namespace section = document::sections::text;

namespace {

// The three numbers are the grid columns of designation, X and Y, counted from 0. The order of the
// entries is the order in which points are gathered.
constexpr PointTableEntry Version6Tables[] = {
    {section::Location, u"МСвКоор", 1, 2, 3},
    {section::Location, u"МсвХарГраниц", 1, 2, 3},
    {section::Constructions, u"ПУТочки", 2, 3, 4},
    {section::Plan, u"ЧУТочки", 2, 3, 4},
};
constexpr PointTableEntry OtherVersionTables[] = {
    {section::Plan, u"ЧУТочки", 2, 3, 4},
};

// Calls f(tab key, grid) for the grid of the table of every added copy of the entry's
// section, copies ascending.
template <typename F>
void forEachPointGrid(document::Document& doc, const PointTableEntry& entry, F f)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const int section = defs.НомерРаздела(QString::fromUtf16(entry.sectionKey));
    const int row = defs.НомерЗакладки(QString::fromUtf16(entry.tableId));
    // A section or table the definitions do not know, or a table that belongs to another section,
    // is passed over without calling f.
    if (section < 0 || row < 0 || doc.sectionOfRow(row) != section)
        return;
    const QString key = defs.SectionKeys.value(section);
    const document::SectionCopyTables& copies = doc.sectionCopies();
    // Copy 1 is tried even when the count is 0; whether it takes part is left to the added test.
    for (int c = 1; c <= std::max(1, copies.copyCount(section)); ++c) {
        if (!copies.added(section, c))
            continue;
        if (const FlexGrid* g = doc.Элемент(document::elementCode(c, row)).grid())
            f(key, *g);
    }
}

// CleanCellText without its copies for a text that is clean already, as most cells are.
QString cleaned(const QString& text)
{
    const qsizetype n = text.size();
    bool clean = n == 0
                 || (text.front() != u' ' && text.back() != u' ' && text.back() != u'\n' && text.back() != u'\r'
                     && text.back() != QChar(0));
    // Whatever CleanCellText would change has to fail one of these tests, or it would pass
    // uncleaned. They may be too strict at no harm: "12-3" takes the slow path merely for its
    // hyphen.
    for (qsizetype i = 0; clean && i < n; ++i) {
        const QChar c = text.at(i);
        clean = c != u'-' && c != QChar(0x1E) && !(c == u' ' && i + 1 < n && text.at(i + 1) == u' ');
    }
    return clean ? text : frame::CleanCellText(text, false);
}

// The designation holds a character other than digits and the ",", ".", blank or "-" between
// two digits (frame::FilterNumberChars mode 1 keeps something).
bool hasNonNumericChar(const QString& d)
{
    // Both neighbours of a joiner must be digits: "12-3" and "1,5" count as numeric, while "12-",
    // "-5", "1,,2" and "н5" do not. The range check lets a joiner at the very end be tested
    // without reading past the text.
    const auto digitAt = [&](qsizetype i) { return i >= 0 && i < d.size() && frame::isDigitChar(d.at(i)); };
    for (qsizetype i = 0; i < d.size(); ++i) {
        const QChar c = d.at(i);
        if (frame::isDigitChar(c))
            continue;
        const bool joiner = c == u',' || c == u'.' || c == u' ' || c == u'-';
        if (!(joiner && i > 0 && digitAt(i - 1) && digitAt(i + 1)))
            return true;
    }
    return false;
}

bool emptyOrDash(const QString& text)
{
    return text.isEmpty() || text == u"-";
}

// The number a designation counts for the next free number, std::nullopt beyond an int.
std::optional<int> designationNumber(const QString& d)
{
    // "н12" reads as 0 at first, so the text after the letter is read and gives 12. A designation
    // that starts with a number other than 0 does not get this second reading.
    double v = frame::LeadingNumber(d);
    if (v == 0 && !d.isEmpty() && d.front().toUpper() == u'Н')
        v = frame::LeadingNumber(QStringView(d).sliced(1));
    const double n = frame::roundHalfToEven(v);
    // Written as a negated range test so that NaN is refused too; converting a double outside the
    // range of int is undefined behaviour.
    if (!(n >= double(std::numeric_limits<int>::min()) && n <= double(std::numeric_limits<int>::max())))
        return std::nullopt;
    return int(n);
}

bool beginsWithN(const QString& text)
{
    return !text.isEmpty() && text.front().toUpper() == u'Н';
}

bool atSamePlace(const PointRecord& a, const PointRecord& b)
{
    return a.X == b.X && a.Y == b.Y;
}

// A number given, with "н" before it when prefixed (AddPointPrefix of its digits).
QString numberText(int n, bool prefixed)
{
    // Room for the letter and the longest int, "-2147483648" with its 11 characters. No terminator
    // is needed, since the length is passed on.
    char16_t text[16];
    int length = 0;
    if (prefixed)
        text[length++] = u'н';
    char digits[12];
    const auto written = std::to_chars(digits, digits + sizeof digits, n);
    for (const char* c = digits; c < written.ptr; ++c)
        text[length++] = char16_t(*c);
    return QString(reinterpret_cast<const QChar*>(text), length);
}

// NextPointNumber moves on, and stays at the largest number an int holds.
bool advance(int& number)
{
    // Incrementing the largest int would be undefined. The false result tells the search for a
    // free number to stop instead of looping forever.
    if (number == std::numeric_limits<int>::max())
        return false;
    ++number;
    return true;
}

} // namespace

std::span<const PointTableEntry> PointTableColumns(int schemaVersionCode)
{
    if (schemaVersionCode == 6)
        return Version6Tables;
    return OtherVersionTables;
}

void ТочкиВТаблицахПрограммы(document::Document& doc, DrawingData& data)
{
    ProgramPoints::Points gathered;
    for (const PointTableEntry& e : PointTableColumns(doc.definitions().SchemaVersionCode)) {
        forEachPointGrid(doc, e, [&](const QString& key, const FlexGrid& g) {
            if (document::IsGridBlank(g))
                return;
            // A plain "12" is kept only from the current section's copies, while "н12" is kept
            // from any section.
            const bool currentSection = key == data.CurrentSectionKey;
            // Row 0 holds the headings.
            for (int r = 1; r < g.rows(); ++r) {
                const QString x = cleaned(g.textMatrix(r, e.x));
                const QString y = cleaned(g.textMatrix(r, e.y));
                const QString d = cleaned(g.textMatrix(r, e.designation));
                if (emptyOrDash(x) || emptyOrDash(y) || emptyOrDash(d))
                    continue;
                if (!currentSection && !hasNonNumericChar(d))
                    continue;
                gathered.push_back({frame::numberFromText(x), frame::numberFromText(y), d});
            }
        });
    }
    // The placeholder has an empty designation, which NumberPoints treats as no match, so a row at
    // 0, 0 still gets a number.
    if (gathered.empty())
        gathered.emplace_back();
    data.ProgramPointArray.assign(std::move(gathered));
}

int НомерТочкиБольш(document::Document& doc)
{
    // Held in 64 bits so that adding 1 to the largest int cannot overflow before the result is
    // limited. Starting from 0 means negative numbers have no effect.
    qint64 largest = 0;
    for (const PointTableEntry& e : PointTableColumns(doc.definitions().SchemaVersionCode)) {
        forEachPointGrid(doc, e, [&](const QString&, const FlexGrid& g) {
            if (document::IsGridBlank(g))
                return;
            for (int r = 1; r < g.rows(); ++r) {
                const QString d = g.textMatrix(r, e.designation);
                if (d.isEmpty())
                    continue;
                if (const std::optional<int> n = designationNumber(d); n && *n > largest)
                    largest = *n;
            }
        });
    }
    return int(std::min<qint64>(largest + 1, std::numeric_limits<int>::max()));
}

// Nothing is changed until the user has agreed and the table is known to carry designations. If
// the largest number in the tables is 14, two empty rows at one new place both get "н15" and an
// empty row at another new place gets "н16".
bool NumberPoints(document::Document& doc, const QString& tableId, FlexGrid& grid, int firstRow, int lastRow,
                  const QString& selectedSectionKey, DrawingData& data)
{
    if (platform::prompts().question(QStringLiteral("Пронумеровать точки? (отмена будет невозможна)"),
                                     platform::MessageButtons::YesNo)
        != platform::Answer::Yes)
        return false;
    const std::span<const PointTableEntry> tables = PointTableColumns(doc.definitions().SchemaVersionCode);
    const auto entry = std::find_if(tables.begin(), tables.end(),
                                    [&](const PointTableEntry& e) { return tableId == QString::fromUtf16(e.tableId); });
    if (entry == tables.end())
        return false;

    // Read before the loop, which may fill this very cell; the prefix chosen here holds for all
    // the rows.
    const QString firstDesignation = grid.textMatrix(firstRow, entry->designation);
    const bool usePrefix = firstDesignation.isEmpty() || beginsWithN(frame::trimSpaces(firstDesignation));
    qint64 next = НомерТочкиБольш(doc);
    // Gathering compares section keys with this one, so it has to be set first.
    data.CurrentSectionKey = selectedSectionKey;
    ТочкиВТаблицахПрограммы(doc, data);
    ProgramPoints& known = data.ProgramPointArray;

    const document::BusyScope busy;
    bool numbered = false;
    // The range is cut to the data rows, so a selection that includes the headings does not number
    // them.
    for (int r = std::max(firstRow, 1); r <= std::min(lastRow, grid.rows() - 1); ++r) {
        if (!grid.textMatrix(r, entry->designation).isEmpty())
            continue;
        const double x = frame::numberFromText(grid.textMatrix(r, entry->x));
        const double y = frame::numberFromText(grid.textMatrix(r, entry->y));
        QString designation;
        if (const int k = known.firstAt(x, y); k >= 0)
            designation = known[k].Designation;
        if (designation.isEmpty()) {
            designation = (usePrefix ? QStringLiteral("н") : QString()) + QString::number(next++);
            // Added at once, so that the next row at this place finds it.
            known.append(x, y, designation);
        }
        grid.setTextMatrix(r, entry->designation, designation);
        numbered = true;
    }
    if (numbered)
        doc.setModified(true);
    return numbered;
}

QString AddPointPrefix(const QString& text)
{
    const QString s = frame::trimSpaces(text);
    if (s.isEmpty())
        return QStringLiteral("н");
    return beginsWithN(s) ? s : QStringLiteral("н") + s;
}

void NumberPointList(document::Document& doc, PointArray& points, const ContourStarts& starts,
                     InsertionOptions& options, const QString& selectedSectionKey, DrawingData& data)
{
    data.CurrentSectionKey = selectedSectionKey;
    const bool oneNumber = options.OneNumberForCoincident;
    ProgramPoints& known = data.ProgramPointArray;
    // Without this option the array is neither gathered anew nor searched nor extended, and
    // numbers already used in the project are not looked at.
    if (oneNumber) {
        ТочкиВТаблицахПрограммы(doc, data);
        known.reserve(size_t(known.size()) + points.size());
    }

    for (int k = 0; k < int(starts.size()); ++k) {
        const std::optional<ContourSpan> span = contourSpan(points, starts, k);
        if (!span)
            continue;
        // Kept for the closing point. Starting at 5, a contour of four points whose last repeats
        // the first gets 5, 6, 7, 5, and the next contour starts at 8.
        const int contourFirstNumber = options.NextPointNumber;
        for (int i = span->first; i <= span->last; ++i) {
            PointRecord& p = points[size_t(i)];
            // The index test keeps a contour's first point from counting as its own closing point.
            const bool closing = i == span->last && i > span->first && atSamePlace(p, points[size_t(span->first)]);
            int existing = -1;
            // Looked up once, before the retries below, since the point's place does not change
            // while its number does.
            if (oneNumber)
                existing = known.firstDesignatedAt(p.X, p.Y);
            const bool found = existing >= 0;
            // Runs again only when the number just tried is taken; every other path leaves through
            // the break at the end.
            for (;;) {
                // Mode 2 numbers every point, mode 1 only those whose designation is blank or "0";
                // in any other mode points keep their own.
                bool numbered = options.NumberingMode == 2;
                if (options.NumberingMode == 1) {
                    const QString trimmed = frame::trimSpaces(p.Designation);
                    numbered = trimmed.isEmpty() || trimmed == u"0";
                }
                // Prefix mode 1 touches only points numbered here, mode 2 also those that keep
                // their designation.
                const bool prefixed = (options.PrefixMode == 1 && numbered) || options.PrefixMode == 2;
                if (numbered && !found) {
                    p.Designation = numberText(closing ? contourFirstNumber : options.NextPointNumber, prefixed);
                } else {
                    if (numbered)
                        p.Designation = known[existing].Designation;
                    // A designation that already begins with the letter is unchanged, so "н7" does
                    // not become "нн7".
                    if (prefixed)
                        p.Designation = AddPointPrefix(p.Designation);
                }
                if (oneNumber) {
                    // A number the project uses already is passed over. The closing point
                    // keeps its contour's first number whatever happens.
                    if (!found && numbered && !closing) {
                        // With "н5" and "н6" taken and the counter at 5, two retries lead to "н7",
                        // and the counter ends at 8.
                        if (!known.appendIfFree(p.X, p.Y, p.Designation)) {
                            if (advance(options.NextPointNumber)) {
                                // Clearing is what lets mode 1 number the point again: the
                                // rejected text would otherwise pass for a designation of its own
                                // on the next round.
                                p.Designation.clear();
                                continue;
                            }
                            // At the largest int there is no further number to try, so the point
                            // keeps the used one and is recorded with it.
                            known.append(p.X, p.Y, p.Designation);
                        }
                    } else if (!(found && p.Designation == known[existing].Designation)) {
                        // Covers points that keep their own designation, closing points, and
                        // reused designations that the prefix has changed. An unchanged reused one
                        // is in the array already and is not added twice.
                        known.append(p.X, p.Y, p.Designation);
                    }
                }
                // A number counts as used up only when newly given, so reused designations and
                // closing points leave no gaps in the numbering.
                if (numbered && (!found || !oneNumber) && !closing)
                    advance(options.NextPointNumber);
                break;
            }
        }
    }
}

} // namespace kvx::drawing
