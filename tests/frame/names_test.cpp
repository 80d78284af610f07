/*
 * Pins down fixed names, symbol tables and register file paths that must keep their exact spelling
 * and order.
 */
#include "frame/names.h"

#include <gtest/gtest.h>

using namespace kvx::frame;

TEST(Names, SymbolTablesAndFixedNames)
{
    // A name that holds another comes before it, so the longer one is matched first.
    for (size_t i = 0; i < PointSymbolNames.size(); ++i)
        for (size_t j = i + 1; j < PointSymbolNames.size(); ++j)
            EXPECT_FALSE(QString::fromUtf16(PointSymbolNames[j]).contains(QString::fromUtf16(PointSymbolNames[i])))
                << j << " holds " << i;
    EXPECT_EQ(QString::fromUtf16(PointSymbolNames.front()), "окружн. зал. 1 мм");
    EXPECT_EQ(QString::fromUtf16(PointSymbolNames.back()), "треуг. зал. вверх");
    // Entry 8 is read below, so a shorter table has to stop the test here.
    ASSERT_GE(FormulaSymbolTable.size(), 9u);
    EXPECT_EQ(QString::fromUtf16(FormulaSymbolTable[2].tag), "2");
    // Entry 1 holds two different characters that look alike: the code point is the increment sign
    // U+2206, the XML reference the Greek capital delta U+0394. They must not be made equal.
    EXPECT_EQ(FormulaSymbolTable[1].codePoint, 0x2206u);
    EXPECT_EQ(QString::fromUtf16(FormulaSymbolTable[1].xmlReference), "&#x394;");
    EXPECT_EQ(QString::fromUtf16(FormulaSymbolTable[8].tag), "summa");
    EXPECT_EQ(ListFileMarker, "\"Сорвин:DovAdevEvevedize\"");
    EXPECT_EQ(shortCodeLower(), "kvx");
}

TEST(Names, RegisterFileNames)
{
    // The folder is given without a closing slash, which the function adds. A backup has "_bak"
    // before the extension, so it still ends in ".log".
    const RegisterFiles r = RegisterFileNames("/home/u/.local/share/kvx");
    EXPECT_EQ(r.registerFile, "/home/u/.local/share/kvx/exchkvx.log");
    EXPECT_EQ(r.registerBackup, "/home/u/.local/share/kvx/exchkvx_bak.log");
    EXPECT_EQ(r.hashFile, "/home/u/.local/share/kvx/exchhashkvx.log");
    EXPECT_EQ(r.hashBackup, "/home/u/.local/share/kvx/exchhashkvx_bak.log");
}
