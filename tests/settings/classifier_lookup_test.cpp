// The two classifier lookups over the built-in dictionary.

#include "definitions/definition_store.h"

#include <gtest/gtest.h>

using namespace kvx::definitions;

namespace {

TEST(BuiltInClassifierLookups, FindRowsInEveryForm)
{
    // A store of the test's own is loaded, so the shared definitions used by other tests stay as
    // they are.
    DefinitionStore store;
    store.LoadDefinitionTables();
    // Without dictionary rows every lookup would fail for the same reason, so the test is skipped
    // instead.
    if (store.classifiers().rowCount() == 0)
        GTEST_SKIP() << "the built-in dictionary is not there";

    // `text` chooses the half of the row that is returned: true gives its text, false its code.
    // The value itself may be either half or both together.
    struct Case {
        const char* value;
        const char* classifier;
        bool text;
        const char* result;
    };
    // Case matters when only the text is given, but not when a code in brackets stands beside it.
    // A lookup stays within its classifier: "01" is a row of dType_Storey, yet finds nothing in
    // dWall.
    const Case cases[] = {
        {"008001006000", "dAllDocuments06", true, "Дипломатический паспорт"},
        {"  Дипломатический паспорт ", "dAllDocuments06", false, "008001006000"},
        {"008001006000 - Дипломатический паспорт", "dAllDocuments06", true, "Дипломатический паспорт"},
        {"дипломатический ПАСПОРТ (008001006000)", "dAllDocuments06", false, "008001006000"},
        {"дипломатический паспорт", "dAllDocuments06", false, ""},
        {"Иной документ", "dAllDocuments06", false, "008002099000"}, // the first of the rows sharing a text
        {"01 - Этаж", "dType_Storey", false, "01"},
        {"Москва", "dRegionsRF", false, "77"},
        {"", "dRegionsRF", false, ""},
        {"01", "dWall", true, ""},
        {"02", "dVersion", true, "Версия 02"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store.НайтиВКлассификаторе(QString::fromUtf8(c.value), QString::fromUtf8(c.classifier), c.text),
                  QString::fromUtf8(c.result))
            << c.value << " in " << c.classifier;

    // This lookup returns the row's text, with the code in brackets for dAllDocuments06 and
    // without it for dType_Storey. A code that belongs to another classifier gives an empty
    // string.
    EXPECT_EQ(store.НайтиВКлассификатореТекст(QStringLiteral(" 008001006000 "), QStringLiteral("dAllDocuments06")),
              QStringLiteral("Дипломатический паспорт (008001006000)"));
    EXPECT_EQ(store.НайтиВКлассификатореТекст(QStringLiteral("01"), QStringLiteral("dType_Storey")),
              QStringLiteral("Этаж"));
    EXPECT_EQ(store.НайтиВКлассификатореТекст(QStringLiteral("008001006000"), QStringLiteral("dRegionsRF")), QString());
}

} // namespace
