#pragma once
// The names the whole program builds its texts, files and folders from. Fixed at start-up.

#include "version.h"

#include <QString>
#include <QStringList>
#include <array>

namespace kvx::frame {

inline const QString ApplicationTitle = QStringLiteral("Сорвин: Dovadev evevedize");
inline const QString ReceivedDocumentsFolderName = QStringLiteral("Полученные документы");
inline const QString ProductShortCode = QStringLiteral("KVX");
// The first line of the pick-list and column-list files begins with this text.
inline const QString ListFileMarker = QStringLiteral("\"Сорвин:DovAdevEvevedize\"");
inline const QString DocumentsFolderName = QStringLiteral("Документы КВХ");
inline const QString TemplatesFolderName = QStringLiteral("Шаблоны КВХ");
inline const QString ExamplesFolderName = QStringLiteral("Примеры КВХ");
inline const QString PlansFolderName = QStringLiteral("Планы КВХ");
inline const QString PlanFileBaseName = QStringLiteral("План");

// "kvx": the project-file extension without its dot, and the infix of the list files.
inline QString shortCodeLower()
{
    return ProductShortCode.toLower();
}

// major.minor.revision, each a whole number without leading zeros.
QString versionText();

struct FormulaSymbol {
    const char16_t* tag; // formula texts carry it between angle brackets
    char32_t codePoint;
    const char16_t* xmlReference;
};

// The delta entry keeps two different characters on purpose: the increment sign as its
// code point, the Greek capital delta as its character reference.
inline constexpr std::array<FormulaSymbol, 9> FormulaSymbolTable = {{
    {u"sqrt", 0x221A, u"&#x221A;"},
    {u"delta", 0x2206, u"&#x394;"},
    {u"2", 0x00B2, u"&#xB2;"},
    {u"rho", 0x03C1, u"&#x3C1;"},
    {u"alpha", 0x03B1, u"&#x3B1;"},
    {u"beta", 0x03B2, u"&#x3B2;"},
    {u"sigma", 0x03C3, u"&#x3C3;"},
    {u"pi", 0x03C0, u"&#x3C0;"},
    {u"summa", 0x03A3, u"&#x3A3;"},
}};

// A formula's tags ("<sqrt>", "<2>" ...) as the characters they stand for.
QString withFormulaSymbols(QString text);

// Style texts are matched against these in this order: the longer "окружн. зал. ..."
// names come before "окружн. зал.", which comes before "окружн.".
inline constexpr std::array<const char16_t*, 17> PointSymbolNames = {
    u"окружн. зал. 1 мм",
    u"окружн. зал. 3 мм",
    u"окружн. зал.",
    u"окружн.",
    u"квадрат 2 мм",
    u"кв.зал. 2 мм",
    u"квадрат 3 мм",
    u"кв.зал. 3 мм",
    u"точка",
    u"станция",
    u"квадрат пол.",
    u"треуг. вверх",
    u"треуг. вниз",
    u"треуг. 3 мм с точкой",
    u"квадр. 2 мм с точкой",
    u"окруж. 1 мм с точкой",
    u"треуг. зал. вверх",
};

// The exchange register and its hash, each with a "_bak" copy, in the program folder.
struct RegisterFiles {
    QString registerFile;
    QString registerBackup;
    QString hashFile;
    QString hashBackup;
};
RegisterFiles RegisterFileNames(const QString& programFolder);

} // namespace kvx::frame
