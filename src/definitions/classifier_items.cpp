/*
 * Builds a classifier's pick list and translates between codes, shown items and texts by scanning
 * the dictionary's parallel columns row by row. The list builder and the look-ups share the same
 * two item forms, so an item chosen from a list can be traced back to its row. Nothing is cached
 * between calls, and the dictionary is only read.
 */
#include "definitions/classifier_items.h"

#include "frame/text_normalisation.h"

#include <QHash>
#include <QSet>

namespace kvx::definitions {
namespace {

// A row's name, its blanks at both ends ignored, is `wanted` (trimmed already); the look-ups
// run over every list row, so the name is not copied.
bool sameName(const QString& rowName, const QString& wanted)
{
    // A view into rowName that shrinks from both ends. Only the space character is dropped, not
    // tabs.
    QStringView v(rowName);
    while (!v.isEmpty() && v.front() == u' ')
        v = v.sliced(1);
    while (!v.isEmpty() && v.back() == u' ')
        v.chop(1);
    return v == wanted;
}

// The texts that more than one row of the classifier shows (names compared as given).
QSet<QString> sharedTexts(const ClassifierDictionary& d, const QString& name, bool trimmedNames)
{
    QHash<QString, int> seen;
    QSet<QString> shared;
    const QString wanted = trimmedNames ? frame::trimSpaces(name) : name;
    for (int r = 0; r < d.rowCount(); ++r) {
        const QString n = trimmedNames ? frame::trimSpaces(d.ClassifierName[r]) : d.ClassifierName[r];
        // The counter moves only for rows of the wanted classifier, and a text enters the set at
        // its second row; a third one changes nothing.
        if (n == wanted && ++seen[d.ClassifierText[r]] == 2)
            shared.insert(d.ClassifierText[r]);
    }
    return shared;
}

// A row shows its code by its own flag, or because its text alone would not tell it from another
// row.
bool showsCode(const ClassifierDictionary& d, int r, const QSet<QString>& shared)
{
    return d.ClassifierShowCode[r] == u"1" || shared.contains(d.ClassifierText[r]);
}

} // namespace

bool isDocumentClassifier(const QString& name)
{
    return name.contains(u"dAllDocuments");
}

QString bracketItem(const QString& text, const QString& code)
{
    return text + QStringLiteral(" (") + code + u')';
}

QString dashItem(const QString& code, const QString& text)
{
    return code + QStringLiteral(" - ") + text;
}

QStringList classifierComboEntries(const ClassifierDictionary& d, const QString& name, const QString& codePrefix,
                                   ClassifierListStyle style)
{
    // Returns before the search entry is added, so the list is really empty.
    if (d.rowCount() == 0)
        return {};
    const bool nested = style == ClassifierListStyle::NestedEditor;
    const bool documents = isDocumentClassifier(name);
    const bool wall = name == u"dWall";
    // The nested editor filters only the document lists.
    const bool filtered = !codePrefix.isEmpty() && (documents || !nested);
    // Left empty for the main editor and for document lists; the latter show the code on every row
    // anyway.
    const QSet<QString> shared = nested && !documents ? sharedTexts(d, name, false) : QSet<QString>();
    // The search entry is put in first and taken out at the end if the list proves short.
    QStringList entries{FindEntryText};
    int plainRows = 0;
    for (int r = 0; r < d.rowCount(); ++r) {
        if (d.ClassifierName[r] != name)
            continue;
        const bool withCode = d.ClassifierShowCode[r] == u"1";
        // The nested editor counts the rows the filter drops too.
        if (nested && !withCode)
            ++plainRows;
        const QString& code = d.ClassifierCode[r];
        if (filtered && !code.startsWith(codePrefix))
            continue;
        // The main editor counts here, after the filter, so only rows that made it into the list
        // matter.
        if (!nested && !withCode)
            ++plainRows;
        if (documents)
            entries.append(bracketItem(d.ClassifierText[r], code));
        else if (withCode || shared.contains(d.ClassifierText[r]))
            entries.append(dashItem(wall && code.size() > 12 ? code.mid(1) : code, d.ClassifierText[r]));
        else
            entries.append(d.ClassifierText[r]);
    }
    // With 7 counted rows the search entry goes, with 8 it stays. Rows flagged to show their code
    // do not count, so a long list of them has no search entry.
    if (plainRows < 8)
        entries.removeFirst();
    return entries;
}

// Tries both item forms, the code and the text on each row in turn, so an earlier row matching by
// text wins over a later one matching by code. The comparison uses trimmed lower-case values, but
// the code is returned as it is stored.
QString FindInClassifier(const ClassifierDictionary& d, const QString& text, const QString& name)
{
    const QString wanted = frame::trimSpaces(name);
    const QString input = frame::trimSpaces(text).toLower();
    if (input.isEmpty())
        return {};
    for (int r = 0; r < d.rowCount(); ++r) {
        if (!sameName(d.ClassifierName[r], wanted))
            continue;
        const QString code = frame::trimSpaces(d.ClassifierCode[r]);
        const QString t = frame::trimSpaces(d.ClassifierText[r]);
        if (input == bracketItem(t, code).toLower() || input == dashItem(code, t).toLower() || input == code.toLower()
            || input == t.toLower())
            return d.ClassifierCode[r];
    }
    return {};
}

// Only the first row with the code decides the form. The shared texts are gathered over the whole
// dictionary inside the loop, yet at most once, since every path after that returns.
QString FindInClassifierText(const ClassifierDictionary& d, const QString& code, const QString& name)
{
    const QString wanted = frame::trimSpaces(name);
    const QString c = frame::trimSpaces(code);
    for (int r = 0; r < d.rowCount(); ++r) {
        if (!sameName(d.ClassifierName[r], wanted) || frame::trimSpaces(d.ClassifierCode[r]) != c)
            continue;
        if (isDocumentClassifier(d.ClassifierName[r]))
            return bracketItem(d.ClassifierText[r], d.ClassifierCode[r]);
        if (showsCode(d, r, sharedTexts(d, name, true)))
            return dashItem(d.ClassifierCode[r], d.ClassifierText[r]);
        return d.ClassifierText[r];
    }
    return {};
}

QString FindInClassifierName(const ClassifierDictionary& d, const QString& text, const QString& name)
{
    const QString wanted = frame::trimSpaces(name);
    const QString input = frame::trimSpaces(text);
    // Without this, an empty text would match a row whose code or text is blank.
    if (input.isEmpty())
        return {};
    // Gathered only when a row fails the cheaper comparisons, and then kept for the remaining
    // rows, as it takes a pass over the whole dictionary.
    QSet<QString> shared;
    bool sharedKnown = false;
    for (int r = 0; r < d.rowCount(); ++r) {
        if (!sameName(d.ClassifierName[r], wanted))
            continue;
        const QString& code = d.ClassifierCode[r];
        const QString& t = d.ClassifierText[r];
        if (input == frame::trimSpaces(code) || input == frame::trimSpaces(t)
            || input == frame::trimSpaces(bracketItem(t, code)))
            return t;
        if (!sharedKnown) {
            shared = sharedTexts(d, name, true);
            sharedKnown = true;
        }
        // The "code - text" form counts only for a row that is shown that way, while "text (code)"
        // is accepted above for every row.
        if (showsCode(d, r, shared) && input == frame::trimSpaces(dashItem(code, t)))
            return t;
    }
    return {};
}

} // namespace kvx::definitions
