#pragma once
// The items a classifier's rows are shown as in pick lists, and the look-ups between a code,
// its shown item and its text, as pure functions over a dictionary.
//
// Item forms of a row: "text (code)" for every row of a classifier whose name holds
// "dAllDocuments" (letter case counts); "code - text" for a row whose display flag is "1";
// the text alone otherwise. A list starts with "Найти..." once it holds 8 rows without the
// flag.
//
// Two styles of list: the main editor's, which counts and filters every list alike, and the
// nested-record editor's, which filters only the document lists, counts every row of the
// classifier whether it passes the filter or not, and shows rows of one classifier that share
// a text as "code - text", so that each keeps its own code when it is chosen.

#include "definitions/definition_tables.h"

#include <QString>
#include <QStringList>

namespace kvx::definitions {

inline const QString FindEntryText = QStringLiteral("Найти...");

enum class ClassifierListStyle { MainEditor, NestedEditor };

bool isDocumentClassifier(const QString& name);
QString bracketItem(const QString& text, const QString& code);
QString dashItem(const QString& code, const QString& text);

// The entries of a pick list of classifier `name` (compared exactly), of the rows whose code
// begins with `codePrefix` (all rows when it is empty). A dictionary without rows gives no
// entry at all. The codes of "dWall" longer than 12 characters are shown without their first
// character.
QStringList classifierComboEntries(const ClassifierDictionary& dictionary, const QString& name,
                                   const QString& codePrefix,
                                   ClassifierListStyle style = ClassifierListStyle::MainEditor);

// The nested editor's look-ups (names compared with blanks trimmed, the first row that matches
// wins; empty when none does):
// the code of a shown or typed text: the row's code, text, "code - text" or "text (code)",
// letter case ignored;
QString FindInClassifier(const ClassifierDictionary& dictionary, const QString& text, const QString& name);
// the shown item of a code (exact);
QString FindInClassifierText(const ClassifierDictionary& dictionary, const QString& code, const QString& name);
// the row's text of a shown or typed text: its code, text, "text (code)" or the row's shown
// item, letter case counting.
QString FindInClassifierName(const ClassifierDictionary& dictionary, const QString& text, const QString& name);

} // namespace kvx::definitions
