#include "editor/pages/object_choice.h"

#include "document/rules_fixture.h"

#include <gtest/gtest.h>

using namespace kvx;
using test::RulesTest;

TEST_F(RulesTest, ObjectChoiceLists)
{
    // Version 6: copies 1 and 3 are premises, copy 2 a parking space.
    open(6);
    for (int c = 1; c <= 3; ++c)
        addCopy("ХВидОбъекта", c);
    set("ХВидОбъекта", QStringLiteral("Помещение"), 1);
    set("ХВидОбъекта", QStringLiteral("Машино-место"), 2);
    set("ХВидОбъекта", QStringLiteral("Помещение"), 3);
    addCopy("ХЧастиХАр", 1);
    addCopy("ХЧастиХАр", 2);
    addCopy("ХМестополХАр", 1);
    using editor::pages::objectChoiceList;
    EXPECT_EQ(objectChoiceList(*doc, code("ХЧастиХАр")),
              (QStringList{QStringLiteral("Характеристики"), QStringLiteral("Характеристики (3)")}));
    EXPECT_EQ(objectChoiceList(*doc, code("ХМестополХАр")), QStringList{QStringLiteral("Характеристики (2)")});
    // What another copy of the section has chosen is not offered again.
    set("ХЧастиХАр", QStringLiteral("Характеристики (3)"), 2);
    EXPECT_EQ(objectChoiceList(*doc, code("ХЧастиХАр")), QStringList{QStringLiteral("Характеристики")});
    EXPECT_EQ(objectChoiceList(*doc, code("ХЧастиХАр", 2)),
              (QStringList{QStringLiteral("Характеристики"), QStringLiteral("Характеристики (3)")}));
    // No object fits: an empty list.
    set("ХВидОбъекта", QStringLiteral("Помещение"), 2);
    EXPECT_EQ(objectChoiceList(*doc, code("ХМестополХАр")), QStringList{});

    // Version 3 lists every object; version 2 leaves the combo as it is.
    open(3);
    addCopy("ХНазнЗд", 1);
    addCopy("ХНазнЗд", 2);
    addCopy("ХЧастиХАр");
    EXPECT_EQ(objectChoiceList(*doc, code("ХЧастиХАр")),
              (QStringList{QStringLiteral("Характеристики"), QStringLiteral("Характеристики (2)")}));
    open(2);
    addCopy("ЧТекст");
    EXPECT_FALSE(objectChoiceList(*doc, code("ЧТекст")).has_value());
}
