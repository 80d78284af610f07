// Any text as a cell of file names, a stored record of the plan, the statement or one of the
// act's documents: the gathering ends, and every name it gives stands in the text (line
// ends and markers read as the parser reads them; a text with references is not compared).
#include "calculation/package_files.h"
#include "fuzz_check.h"

#include <cstdint>

using namespace kvx::calculation;

namespace {

// Line breaks and tabs as the XML parser leaves them in attribute values: one blank.
QString blanksForBreaks(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar& c : s)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    return s;
}

void checkNames(const QStringList& names, const QString& input, const QString& marker)
{
    const QString in = blanksForBreaks(QString(input).replace(QLatin1String("<ENTER>"), marker));
    const bool comparable = !input.contains(u'&');
    for (const QString& n : names) {
        CHECK(!n.isEmpty());
        if (comparable)
            CHECK(in.contains(blanksForBreaks(n)));
        CHECK(completePackageFileName(n, QStringLiteral("/p")).endsWith(n));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& n : packageCellNames(text))
        CHECK(text.contains(n) && !n.contains(u'|') && !n.startsWith(u' ') && !n.endsWith(u' '));
    checkNames(fragmentFileNames(text, true), text, QStringLiteral("\n"));
    checkNames(fragmentFileNames(text, false), text, QStringLiteral("\n"));
    checkNames(statementFileNames(text), text, QStringLiteral("\n"));
    checkNames(actDocumentFileNames(text), text, QString());
    return 0;
}
