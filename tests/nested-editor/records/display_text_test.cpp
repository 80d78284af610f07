// The display texts of nested records' XML.

#include "nested-editor/records/display_text.h"

#include <gtest/gtest.h>

namespace kvx::nested_editor::records {
namespace {

// Checks how a nested record's XML is flattened into display text, running each sample through
// both converters. They agree except at the top: XmlToDisplayText drops a top-level XMLTextNode
// flag, and if non-empty input then leaves no value to show it answers with a fixed phrase.
// XmlNodeToDisplayText keeps the flag and answers with an empty string. So a record with just the
// flag "Да" gives the phrase from the first and "Да" from the second.
struct Shown {
    const char* what;
    const char* xml;
    const char* top;    // XmlToDisplayText
    const char* nested; // XmlNodeToDisplayText
};

TEST(DisplayText, LeafValuesInDocumentOrder)
{
    const char* const added = "добавлены сведения";
    const char* const snils = "<GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>112-233-445 95</SNILS></GroupSnils>";
    // Wraps the same details two levels deeper, where the flag is no longer top-level and both
    // converters keep it. The string must stay alive as long as the cases, which hold its c_str().
    const std::string clients = std::string("<Clients><Person>") + snils + "</Person></Clients>";
    const Shown cases[] = {
        {"empty", "", "", ""},
        {"children", "<Document><Name>Паспорт</Name><Series>45 01</Series><Number>77</Number></Document>",
         "Паспорт, 45 01, 77", "Паспорт, 45 01, 77"},
        {"a dash is no value", "<Document><Name>-</Name><Number>7</Number></Document>", "7", "7"},
        {"a lone element", "<Name>Паспорт</Name>", "Паспорт", "Паспорт"},
        {"the top-level flag skipped", snils, "112-233-445 95", "Да, 112-233-445 95"},
        {"deeper flags kept", clients.c_str(), "Да, 112-233-445 95", "Да, 112-233-445 95"},
        {"undeclared prefixes", "<Doc4:Document><Doc4:Name>Акт</Doc4:Name></Doc4:Document>", "Акт", "Акт"},
        {"an empty element", "<Document/>", added, ""},
        {"not XML", "<Document><Name>x</Document>", added, ""},
        {"only a dash", "<Document><Name>-</Name></Document>", added, ""},
        {"only flags", "<GroupSnils><XMLTextNode>Да</XMLTextNode></GroupSnils>", added, "Да"},
        {"attributes are never read", "<Plans><Plan Name=\"p.jpg\" Scale=\"200\"/></Plans>", added, ""},
        {"mixed content in one piece", "<Note>Итого <b>5</b> шт.<i>!</i></Note>", "Итого 5 шт.!", "Итого 5 шт.!"},
        {"a marker is a line break", "<Document><Name>Акт<ENTER>от 1 мая</Name><Number>3</Number></Document>",
         "Акт\nот 1 мая, 3", "Акт\nот 1 мая, 3"},
        {"layout between elements", "<Document>\r\n  <Name>А</Name>\r\n  <Number>1</Number>\r\n</Document>", "А, 1",
         "А, 1"},
    };
    for (const Shown& c : cases) {
        // Input that cannot be parsed is no special case for the caller: it gives the same results
        // as an element without values.
        EXPECT_EQ(XmlToDisplayText(QString::fromUtf8(c.xml)), QString::fromUtf8(c.top)) << c.what;
        EXPECT_EQ(XmlNodeToDisplayText(QString::fromUtf8(c.xml)), QString::fromUtf8(c.nested)) << c.what;
    }
}

} // namespace
} // namespace kvx::nested_editor::records
