// Stepping over the address columns of a table.

#include "actions_fixture.h"

#include "editor/fields/address_stepping.h"

using namespace kvx;
using editor::fields::ColumnDefinitionRow;
using editor::fields::СдвигВлевоАдрес;
using editor::fields::СдвигВправоАдрес;

// Runs the two column-stepping functions over a plain table and over one with marked address
// columns, and checks where the grid ends up. The definitions are loaded before the schema version
// is applied, and the field codes are looked up after both. One grid serves all cases, resized to
// the table at hand.
TEST(AddressStepping, MarkedColumnsAreSteppedOver)
{
    definitions::DefinitionTexts t;
    t.fields[2] = test::actionFields({{"Титульный", "ТПлан", "Таблица", "3"}, {"Титульный", "ТАдрес", "Таблица", "3"}});
    t.columns[2] = test::actionColumns("Титульный", "ТПлан", {{"П1", "1"}, {"П2", "2"}, {"П3", "3"}, {"П4", "4"}})
                   + test::actionColumns("Титульный", "ТАдрес",
                                         {{"Номер", "1"},
                                          {"ЗдАдресОН", "2"},
                                          {"АдресXMLЗд", "3"},
                                          {"Прим", "4"},
                                          {"адресон", "5"},
                                          {"ПутьАдресXML", "6"}});
    definitions::DefinitionStore defs;
    defs.LoadDefinitionTables(t);
    defs.applySchemaVersion(6);
    const int plain = defs.НомерЗакладки(QStringLiteral("ТПлан"));
    const int marked = defs.НомерЗакладки(QStringLiteral("ТАдрес"));
    // Grid columns count from 1; 0 and 7 lie outside the six defined columns.
    EXPECT_EQ(ColumnDefinitionRow(defs, marked, 1), defs.НомерНачальныйТаблицы(QStringLiteral("ТАдрес")));
    EXPECT_EQ(ColumnDefinitionRow(defs, marked, 0), -1);
    EXPECT_EQ(ColumnDefinitionRow(defs, marked, 7), -1);

    struct Case {
        int field;
        bool right;
        int from;
        int to;
    };
    // A step right goes one column on, but two from column 2. A step left moves off columns 3 and
    // 6 and leaves the others alone.
    const Case cases[] = {
        {plain, true, 3, 4},   {plain, false, 3, 3},  {plain, true, 4, 4}, // the last column stays
        {marked, true, 2, 4},  {marked, false, 3, 2}, {marked, false, 2, 2},
        {marked, true, 5, 6},  // a marker in other letters is none
        {marked, false, 6, 5}, // at the end of the id
        {marked, true, 6, 6},  {marked, true, 0, 1},
    };
    document::FlexGrid g(2, 7);
    for (const Case& c : cases) {
        // Data columns plus heading column 0: 4 + 1 or 6 + 1. Resizing comes first so that the
        // column set next exists.
        g.setCols(c.field == plain ? 5 : 7);
        g.setCol(c.from);
        (c.right ? СдвигВправоАдрес : СдвигВлевоАдрес)(g, defs, c.field);
        EXPECT_EQ(g.col(), c.to) << (c.right ? "right from " : "left from ") << c.from;
    }
}
