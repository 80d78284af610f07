#pragma once
// Document fields whose values follow from the rest of the project, derived so that the
// printed forms and the electronic document take them as they stand: the full conclusion of
// the plan and of every act with the СРО details, the act's wording on registered rights,
// and for the version-06 schema the characteristics' purpose, permitted uses, enclosing and
// source objects, floors and address texts, the kind of object on the title page and the
// "V" marks of the declaration form.
//
// A pure function of the document: it reads fields and writes fields, nothing else. A field
// that the active definitions lack reads as empty and takes no writes.

#include <QString>

#include <utility>

namespace kvx::document {
class Document;
}

namespace kvx::project {

// The text of a pick list shown as a 12-digit classifier code, " - " and a name: the name; any
// other text as it stands.
QString WithoutClassifierCode(const QString& text);

// The full conclusion of the plan or of an act, its own text and the СРО details appended;
// and the reading half, the two parts of such a text (all of it is the conclusion when it
// holds no СРО heading).
QString WithSroDetails(QString conclusion, const QString& sroDetails);
std::pair<QString, QString> SplitSroDetails(const QString& full);

// With either flag set the per-copy characteristics (purpose, permitted uses, numbers,
// floors, source objects), the title page and the declaration marks are left as they are;
// the conclusion, the acts and the address texts are derived always. The number is not read.
void DeriveDocumentFields(document::Document& doc, bool firstFlag, bool secondFlag, int number);

// On the program's open project: the first step of computing the calculated fields, which
// hands its own arguments on.
void DeriveDocumentFields(bool& firstFlag, bool& secondFlag, int& number);

} // namespace kvx::project
