/*
 * Brings the text of a nested table's cell into the form its column asks for and answers
 * classifier questions for the window. Rounding first tests whether the text already has its final
 * form and only then converts it, while the scale rule works on the column id instead of the
 * precision code. The list and look-up functions hold no state: each passes the classifier rows of
 * the record's own definitions to the shared functions in definitions.
 */
#include "nested-editor/editing/cell_rules.h"

#include "definitions/classifier_items.h"
#include "document/document.h"
#include "frame/numbers.h"
#include "nested-editor/nested_record.h"

#include <algorithm>

namespace kvx::nested_editor::editing {
namespace {

// Whether the text is already the form the code writes: a whole number for "-2", two decimals
// for the other codes, without a leading zero and short enough to be written back as it is.
// The table is rounded after every commit, and most of its cells are in their form already.
bool inItsForm(const QString& text, bool whole)
{
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const qsizetype digitsFrom = i;
    // isDigit() also accepts digits of other scripts, hence the extra limit to ASCII.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    const qsizetype digits = i - digitsFrom;
    // A single zero passes, so "0.50" is in its form, while "007" and "00.50" are not.
    if (digits == 0 || digits > 12 || (digits > 1 && text[digitsFrom] == u'0'))
        return false;
    // "-0" is sent on to the conversion although it consists of a sign and a digit.
    if (whole)
        return i == text.size() && text != QLatin1String("-0");
    // The length is compared first, which keeps the three index reads inside the text. For "12.50"
    // i is 2 and 2 + 3 equals the size 5; "12.5" has size 4 and fails.
    return i + 3 == text.size() && text[i] == u'.' && text[i + 1].isDigit() && text[i + 1].unicode() < 128
           && text[i + 2].isDigit() && text[i + 2].unicode() < 128;
}

} // namespace

int nestedFileColumnKind(const QString& list)
{
    return list == u"dVibratJPG" ? 2 : 0;
}

bool nestedRecordColumn(const QString& list, const QString& kindCode)
{
    return list.contains(QLatin1String("NotXML_")) || frame::LeadingNumber(kindCode) == 20;
}

QString nestedRoundedCellText(const QString& text, const QString& code)
{
    if (code.isEmpty() || text.isEmpty() || text == u'-')
        return text;
    // "-1" only turns commas into points.
    if (code == u"-1" && !text.contains(u','))
        return text;
    if (inItsForm(text, code == u"-2"))
        return text;
    QString t = text;
    // The comma must become a point before the number is read. With code "-2", "2,5" becomes "2.5"
    // and then "3".
    t.replace(u',', u'.');
    const double value = frame::LeadingNumber(t);
    if (value == 0 || code == u"-1")
        return t;
    if (code == u"-2") {
        const QString whole = frame::RoundHalfUp(frame::formatNumber(value));
        return whole != t ? whole : t;
    }
    const QString two = frame::FormatTwoDecimals(t);
    return two != t ? two : t;
}

bool scaleColumn(const QString& columnId)
{
    return columnId == u"PositionInObject/Position/Plans/Plan/@Scale" || columnId == u"Position/Plans/Plan/@Scale";
}

QString nestedCommittedCellText(const QString& text, const QString& columnId)
{
    if (!scaleColumn(columnId))
        return text;
    // Only plain ASCII digits count, so " 500 " becomes "1:500", and a cell already holding
    // "1:500" is left alone because of its colon. The test for empty is needed because all_of is
    // true for an empty range.
    const QString number = text.trimmed();
    const bool whole =
        !number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return whole ? QStringLiteral("1:") + number : text;
}

QStringList classifierListEntries(const NestedRecord& record, const QString& classifier)
{
    return definitions::classifierComboEntries(record.definitions().classifiers(), classifier,
                                               record.parameters().filtrDoc,
                                               definitions::ClassifierListStyle::NestedEditor);
}

void ЗаполнитьСправочник(NestedRecord& record, const document::ElementHandle& combo, const QString& classifier)
{
    // Other control families have no item list to replace and are left untouched.
    if (combo.family() == document::ControlFamily::Cm)
        combo.setItems(classifierListEntries(record, classifier));
}

// This and the next two look-ups read the rows the pick lists are built from but are not given
// filtrDoc, so its prefix does not narrow them.
QString FindInClassifier(const NestedRecord& record, const QString& text, const QString& classifier)
{
    return definitions::FindInClassifier(record.definitions().classifiers(), text, classifier);
}

QString FindInClassifierText(const NestedRecord& record, const QString& code, const QString& classifier)
{
    return definitions::FindInClassifierText(record.definitions().classifiers(), code, classifier);
}

QString FindInClassifierName(const NestedRecord& record, const QString& text, const QString& classifier)
{
    return definitions::FindInClassifierName(record.definitions().classifiers(), text, classifier);
}

} // namespace kvx::nested_editor::editing
