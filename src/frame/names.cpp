/*
 * Derives the version text, formula characters and register file paths from the constants in the
 * header.
 */
#include "frame/names.h"

#include "platform/files.h"

namespace kvx::frame {

QString versionText()
{
    return QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision);
}

QString withFormulaSymbols(QString text)
{
    if (!text.contains(u'<'))
        return text;
    // The brackets are replaced along with the tag: "x<2>" becomes "x²", while a tag outside the
    // table stays as typed.
    for (const FormulaSymbol& s : FormulaSymbolTable)
        text.replace(u'<' + QString::fromUtf16(s.tag) + u'>', QString::fromUcs4(&s.codePoint, 1));
    return text;
}

RegisterFiles RegisterFileNames(const QString& programFolder)
{
    using platform::Files;
    const QString c = shortCodeLower();
    // These fill RegisterFiles by position, so their order must follow its fields.
    return {
        Files::join(programFolder, QStringLiteral("exch") + c + QStringLiteral(".log")),
        Files::join(programFolder, QStringLiteral("exch") + c + QStringLiteral("_bak.log")),
        Files::join(programFolder, QStringLiteral("exchhash") + c + QStringLiteral(".log")),
        Files::join(programFolder, QStringLiteral("exchhash") + c + QStringLiteral("_bak.log")),
    };
}

} // namespace kvx::frame
