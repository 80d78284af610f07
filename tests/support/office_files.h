#pragma once
// Small word-processor and spreadsheet packages written by the tests: a document with one
// table and a workbook with one sheet, from rows of cell texts.

#include "platform/office_documents.h"
#include "support/test_env.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// LibreOffice for the tests that need it; setup installs it, so only a local run may lack it.
#define KVX_REQUIRE_LIBREOFFICE()                                                                                      \
    if (!::kvx::platform::OfficeDocuments::converterProgram().isEmpty()) {                                             \
    } else if (::kvx::test::underCi())                                                                                 \
        FAIL() << "LibreOffice (soffice) is not installed";                                                            \
    else                                                                                                               \
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: libreoffice-writer-nogui, libreoffice-calc-nogui"

namespace kvx::test {

// The package of the named entries, as a ZIP file's bytes.
QByteArray zipPackage(const QList<std::pair<QString, QByteArray>>& entries);

// A ".docx" whose body holds a paragraph and then one table per entry of `tables`
// (rows of cell texts); a cell text with "\n" becomes two paragraphs.
QByteArray docxWithTables(const QList<QList<QStringList>>& tables);

// A ".xlsx" with one sheet. A cell text that reads as a number is written as a number cell,
// unless it starts with "'"; every other text as a shared string; an empty text is no cell.
QByteArray xlsxWithSheet(const QList<QStringList>& rows);

bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace kvx::test
