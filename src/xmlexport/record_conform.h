#pragma once
// The rule a nested record follows between the editor's text and the document's element, both
// ways (record_conform.cpp): conformRecord (document_export.h) makes the editor's record the
// schema's element; the plan's reading gives the document's element back as the editor keeps
// it, on a copy or, where it can, in the record's one writing.

#include "platform/xml.h"
#include "xmldoc/read_marks.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kvx::xmlexport::detail {

// The files a nested record names: a plan's and an attached file's.
inline const QStringList FileElements{QStringLiteral("Plan"), QStringLiteral("AppliedFile"),
                                      QStringLiteral("AppliedFilePDF")};
// The editor's own elements in a record, which the document does not keep: its display texts
// and check boxes.
inline const QStringList PseudoNodes{QStringLiteral("XMLText"), QStringLiteral("XMLTextAddr"),
                                     QStringLiteral("XMLTextNode")};

// The element and its descendants in document order, local names among `names` only (all
// when empty).
QList<platform::XmlNode> elementsNamed(const platform::XmlNode& root, const QStringList& names = {},
                                       bool withRoot = true);

// The reading half of conformRecord, on a record ungrafted from the document: customers out of
// their "Client" elements with their kind as the editor keeps it, the insurance number or the
// address and document in their group with its check box, the position's and the map's check
// boxes, a region's code with its name.
void unconformRecord(platform::XmlNode recordRoot);
// The reading half of graftRecord's file names: each file a record names by its path in the
// ZIP package becomes the file in the document's folder, and is told to `file`.
void recordFilesFromPackage(platform::XmlNode recordRoot, const QString& documentFolder,
                            const std::function<void(const QString&)>& file);

// The relative paths a record leaves to other fields, by step, for the written record's walk;
// not usable when one is more than element names and a last attribute (an XPath of its own).
struct ExceptSteps {
    bool usable = true;
    std::vector<std::vector<QByteArray>> paths;
};
ExceptSteps exceptSteps(const QStringList& except);

// What a record's file name becomes, worked out once for a name the document repeats.
struct PackageFileName {
    bool blank = true; // blanks only: the name stays as it is
    QByteArray kind;   // the kind each export gives such a file
    QString path;      // where the package's file lies
    QByteArray pathUtf8;
};
using PackageFileNames = QHash<QByteArray, PackageFileName>;

// A record of the document as the plan's reading takes it: the text of the element's copy
// without the relative paths `except` that other fields hold (ungraft), unconformed, its files'
// names made paths (each told to `file`), and what it took marked read. Written in one walk
// where it can be; `made`, when given, gets the copy where one was made (else stays null).
QString readRecordText(const platform::XmlNode& element, const QStringList& except, xmldoc::ReadMarks& marks,
                       const QString& documentFolder, const std::function<void(const QString&)>& file,
                       platform::XmlDocument* made = nullptr);

// readRecordText with the steps of `except` made once (`steps`) and, when `names` is given, the
// files' names worked out once for every record that shares them.
QString writtenRecord(const platform::XmlNode& element, const QStringList& except, const ExceptSteps& steps,
                      xmldoc::ReadMarks& marks, const QString& folder, const std::function<void(const QString&)>& file,
                      platform::XmlDocument* made, PackageFileNames* names = nullptr);

} // namespace kvx::xmlexport::detail
