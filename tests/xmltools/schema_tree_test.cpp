// The schema analyser without its window: small schemas, each showing rules of the walk and the
// detail lines, with the tree they give (keys and labels), the classifier tables, the paths and
// the search.
#include "definitions/definition_store.h"
#include "frame/names.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "support/test_env.h"
#include "support/texts.h"
#include "xmlexport/xml_export.h"
#include "xmltools/schema_tree.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace kvx;
using namespace kvx::xmltools;
using platform::Answer;
using platform::Files;

namespace {

const char* const Head = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" )";

// The text goes in unescaped, so it must hold no "<" or "&". The result is an annotation element
// that tests insert through arg() as the content of an element or an enumeration value.
QString doc(const char* text)
{
    return QStringLiteral("<xs:annotation><xs:documentation>") + S(text)
           + QStringLiteral("</xs:documentation></xs:annotation>");
}

// ASSERT_TRUE needs a void function and on failure leaves only this helper; the calling test goes
// on, so a failed write shows up again as a wrong or missing tree.
void write(const QString& path, const QString& text)
{
    // The parent folder comes first because some tests write into a subfolder that nothing else
    // has created.
    Files().createFolder(Files::parentFolder(path));
    ASSERT_TRUE(Files().writeBytesAtomically(path, text.toUtf8()));
}

// The tree as lines: two blanks per level, the key, " | ", the label.
QString dump(const SchemaNodeList& tree)
{
    // Nodes are printed in list order, not sorted by parent, so a change in the order the walk
    // adds nodes changes the dump even when the parents stay the same. The depth is counted by
    // following the parent indices up to a root, whose parent is negative: a child of a child of R
    // gets depth 2, thus four blanks.
    QStringList lines;
    for (qsizetype i = 0; i < tree.size(); ++i) {
        int depth = 0;
        for (qsizetype p = tree.at(i).parent; p >= 0; p = tree.at(p).parent)
            ++depth;
        lines << QString(depth * 2, u' ') + tree.at(i).key + QStringLiteral(" | ") + tree.at(i).label;
    }
    return lines.join(u'\n');
}

// Lines of the expected dump in the order the nodes were added.
QString lines(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* s : l)
        r << S(s);
    return r.join(u'\n');
}

// Each test builds its schema in its own folder, loads it through load() and compares the whole
// tree as text. Comparing keys along with labels also pins the numbering, so a node that is added
// or left out by mistake shifts the keys after it.
class SchemaTree : public testing::Test {
protected:
    void SetUp() override { folder = test::freshFolder(QStringLiteral("xsd")); }

    // Loads the schema file main.xsd of the folder with its root R.
    std::unique_ptr<SchemaAnalyser> load(const QString& body, const QString& attributes = {})
    {
        write(Files::join(folder, QStringLiteral("main.xsd")),
              S(Head) + attributes + QStringLiteral(">\n") + body + QStringLiteral("\n</xs:schema>"));
        auto a = std::make_unique<SchemaAnalyser>(18);
        // The path and the root name are set before load(), which reads them. The tests of the
        // published schemas set neither and rely on the choice number and the saved folder
        // instead.
        a->schemaPath = Files::join(folder, QStringLiteral("main.xsd"));
        a->rootName = QStringLiteral("R");
        a->load();
        return a;
    }
    // Finds the first node with exactly this label, marks and documentation included, so it suits
    // only labels that occur once. A miss is recorded without stopping the test; the -1 then gives
    // an empty path in SchemaNodePath, but must not be used as an index into the tree.
    qsizetype nodeLabelled(const SchemaAnalyser& a, const QString& label)
    {
        for (qsizetype i = 0; i < a.tree.size(); ++i)
            if (a.tree.at(i).label == label)
                return i;
        ADD_FAILURE() << "no node " << label.toStdString();
        return -1;
    }

    QString folder;
};

// Covers how minOccurs, maxOccurs and the surrounding group turn into the marks before a name, and
// which groups become nodes of their own.
TEST_F(SchemaTree, MarksChoicesGroupsAndAttributes)
{
    // The cases differ in small ways: B is required inside an optional choice, C is itself
    // optional, D sits in a sequence within a choice, and F in a repeated inner sequence. H sits
    // in a repeated sequence that is the outermost group of its type, and xs:any stands for
    // content without a name.
    const QString body = QStringLiteral(R"(
<xs:element name="R"><xs:complexType>
  <xs:sequence>
    <xs:element name="A" type="xs:string">%1</xs:element>
    <xs:choice minOccurs="0">
      <xs:element name="B" type="xs:string"/>
      <xs:element name="C" type="xs:string" minOccurs="0"/>
    </xs:choice>
    <xs:choice>
      <xs:sequence><xs:element name="D" type="xs:string" maxOccurs="5"/></xs:sequence>
      <xs:element name="E" type="xs:string" maxOccurs="unbounded"/>
    </xs:choice>
    <xs:sequence minOccurs="0" maxOccurs="unbounded"><xs:element name="F" type="xs:string"/></xs:sequence>
    <xs:element name="G"><xs:complexType>
      <xs:sequence minOccurs="0" maxOccurs="unbounded"><xs:element name="H" type="xs:string"/></xs:sequence>
      <xs:attribute name="k" type="xs:string" use="required"/>
      <xs:attribute name="m" type="xs:string"/>
    </xs:complexType></xs:element>
    <xs:any minOccurs="0"/>
  </xs:sequence>
  <xs:attribute name="v" type="xs:string" use="required"/>
</xs:complexType></xs:element>)")
                             .arg(doc("Имя"));
    const auto a = load(body, QStringLiteral(R"(xmlns="urn:t" targetNamespace="urn:t")"));
    // B loses its O because the whole choice may be absent, while E keeps it in a required choice.
    // A bounded maximum is written with its number (M5), an unbounded one as a bare M. The inner
    // sequences around D and F become nodes; the outermost one around H does not, and xs:any adds
    // nothing. The number after N runs on through groups, elements and the attributes of G, but
    // the attributes of the root are numbered apart (ChAN1). The blank after the M of the repeated
    // group belongs to the label.
    EXPECT_EQ(dump(a->tree), lines({
                                 "R | R",
                                 "  Ch1N1 | O A / Имя",
                                 "    Type1 | Type: string",
                                 "  Ch1N2 | У B",
                                 "    Type2 | Type: string",
                                 "  Ch1N3 | У Н C",
                                 "    Type3 | Type: string",
                                 "  Ch1N4 | У (Последовательность узлов)",
                                 "    Ch2N5 | O M5 D",
                                 "      Type4 | Type: string",
                                 "  Ch1N6 | У O M E",
                                 "    Type5 | Type: string",
                                 "  Ch1N7 | Н (Последовательность узлов)M ",
                                 "    Ch2N8 | O F",
                                 "      Type6 | Type: string",
                                 "  Ch1N9 | O G",
                                 "    Ch3N10 | O H",
                                 "      Type7 | Type: string",
                                 "    Ch1N11 | AO k",
                                 "      Type8 | Type: string",
                                 "    Ch1N12 | A m",
                                 "      Type9 | Type: string",
                                 "  ChAN1 | AO v",
                                 "    Type10 | Type: string",
                             }));
    EXPECT_TRUE(a->problems.isEmpty()) << a->problems.join(u'\n').toStdString();
    EXPECT_EQ(a->readyText(), S("Готово."));
    // Group nodes give no step: the paths are those the fields write.
    EXPECT_EQ(a->SchemaNodePath(nodeLabelled(*a, QStringLiteral("O M5 D"))), QStringLiteral("R/D"));
    EXPECT_EQ(a->SchemaNodePath(nodeLabelled(*a, QStringLiteral("O F"))), QStringLiteral("R/F"));
    EXPECT_EQ(a->SchemaNodePath(nodeLabelled(*a, QStringLiteral("AO k"))), QStringLiteral("R/G/@k"));
    // Both marks are dropped from the step, and so is the choice, which has no node.
    EXPECT_EQ(a->SchemaNodePath(nodeLabelled(*a, S("У Н C"))), QStringLiteral("R/C"));
    EXPECT_EQ(a->SchemaNodePath(-1), QString());
    EXPECT_EQ(a->tree.at(nodeLabelled(*a, QStringLiteral("AO k"))).kind, SchemaNodeKind::Attribute);
}

// Building is left out of the choice together with its content, while the other two alternatives
// stay. The schema has no target namespace, so the type C must also be found by its bare name.
TEST_F(SchemaTree, HiddenAlternativesAndNoTargetNamespace)
{
    const QString body = QStringLiteral(R"(
<xs:complexType name="C"><xs:sequence minOccurs="0"><xs:element name="X" type="xs:string"/></xs:sequence></xs:complexType>
<xs:element name="R"><xs:complexType><xs:choice>
  <xs:element name="Building" type="C">%1</xs:element>
  <xs:element name="Construction" type="C">%2</xs:element>
  <xs:element name="Uncompleted" type="xs:string">%3</xs:element>
</xs:choice></xs:complexType></xs:element>)")
                             .arg(doc("Технический план здания"), doc("Сооружение"),
                                  doc("Технический план объекта незавершенного строительства"));
    const auto a = load(body);
    // The omitted alternative uses up no number: Construction is Ch1N1. X keeps its O although the
    // outermost sequence of type C is optional; unlike an optional choice, that sequence leaves no
    // trace in the labels.
    EXPECT_EQ(dump(a->tree), lines({
                                 "R | R",
                                 "  Ch1N1 | У O Construction / Сооружение",
                                 "    Type1 | Type: C",
                                 "    Ch2N2 | O X",
                                 "      Type2 | Type: string",
                                 "  Ch1N3 | У O Uncompleted / Технический план объекта незавершенного строительства",
                                 "    Type3 | Type: string",
                             }));
}

// Covers content that is declared elsewhere and pulled in by name: element references, a named
// group, a base type, and a type that contains itself.
TEST_F(SchemaTree, ReferencesGroupsExtensionsAndRecursion)
{
    const QString body = QStringLiteral(R"(
<xs:element name="Ref" type="xs:string">%1</xs:element>
<xs:element name="Ref2" type="xs:int">%2</xs:element>
<xs:group name="G"><xs:sequence><xs:element name="InG" type="xs:string"/></xs:sequence></xs:group>
<xs:complexType name="Base"><xs:sequence><xs:element name="B1" type="xs:string"/></xs:sequence>
  <xs:attribute name="ba" type="xs:string"/></xs:complexType>
<xs:complexType name="Ext"><xs:complexContent><xs:extension base="Base">
  <xs:sequence><xs:element name="E1" type="xs:string"/></xs:sequence><xs:attribute name="ea" type="xs:string"/>
</xs:extension></xs:complexContent></xs:complexType>
<xs:complexType name="Node"><xs:sequence><xs:element name="Child" type="Node" minOccurs="0"/></xs:sequence></xs:complexType>
<xs:element name="R"><xs:complexType><xs:sequence>
  <xs:element ref="Ref" minOccurs="0" maxOccurs="3">%3</xs:element>
  <xs:element ref="Ref2"/>
  <xs:group ref="G" minOccurs="0"/>
  <xs:element name="X" type="Ext"/>
  <xs:element name="Tree" type="Node"/>
  <xs:element name="Al"><xs:complexType><xs:all><xs:element name="A1" type="xs:string"/></xs:all></xs:complexType></xs:element>
</xs:sequence></xs:complexType></xs:element>)")
                             .arg(doc("Объявление"), doc("Второе"), doc("Ссылка"));
    const auto a =
        load(body, QStringLiteral(R"(xmlns="urn:t" targetNamespace="urn:t" elementFormDefault="qualified")"));
    // Documentation on the reference wins over that of the declaration (Ref), which serves only
    // when the reference has none (Ref2). An optional group reference becomes a group node with
    // the mark Н. For Ext the inherited parts come first: B1 before E1, ba before ea. Child has
    // the type Node again, so the walk ends there with one recursion node instead of descending
    // without end. Key numbers may have gaps: after Type3 come Type1b1 and Type5.
    EXPECT_EQ(dump(a->tree), lines({
                                 "R | R",
                                 "  Ch1N1 | M3 Ref / Ссылка",
                                 "    Type1 | Type: string",
                                 "  Ch1N2 | O Ref2 / Второе",
                                 "    Type2 | Type: int",
                                 "  Ch1N3 | Н (Последовательность узлов)",
                                 "    Ch2N4 | O InG",
                                 "      Type3 | Type: string",
                                 "  Ch1N5 | O X",
                                 "    Type1b1 | baseType1: Base",
                                 "    Type5 | Type: Ext",
                                 "    Ch2N6 | O B1",
                                 "      Type6 | Type: string",
                                 "    Ch2N7 | O E1",
                                 "      Type7 | Type: string",
                                 "    Ch1N8 | A ba",
                                 "      Type8 | Type: string",
                                 "    Ch1N9 | A ea",
                                 "      Type9 | Type: string",
                                 "  Ch1N10 | O Tree",
                                 "    Type10 | Type: Node",
                                 "    Ch2N11 | Child",
                                 "      Type11 | Type: Node",
                                 "      Ch3N12 | (рекурсия)",
                                 "  Ch1N13 | O Al",
                                 "    Ch2N14 | O A1",
                                 "      Type12 | Type: string",
                             }));
    EXPECT_EQ(a->SchemaNodePath(nodeLabelled(*a, QStringLiteral("O InG"))), QStringLiteral("R/InG"));
}

// Covers the lines below an element that describe its type, and the comments for enumeration
// values gathered from the classifier files beside the schema.
TEST_F(SchemaTree, DetailLinesAndClassifierValues)
{
    // Classifier files: a subfolder's before the base folder's own, an odd and a broken file
    // passed over, one type in two files, a namespace redeclared under another prefix.
    const QString sub = Files::join(folder, QStringLiteral("Справочники"));
    // Well-formed XML whose root is no schema, next to a file that is not even well-formed.
    // Neither may stop the reading of dA.xsd in the same folder or add values of its own.
    write(Files::join(sub, QStringLiteral("bad.xsd")), QStringLiteral("<root/>"));
    write(Files::join(sub, QStringLiteral("Broken.xsd")), QStringLiteral("<xs:schema"));
    write(Files::join(sub, QStringLiteral("dA.xsd")), S(Head)
                                                          + QStringLiteral(R"(xmlns:d="urn:d" targetNamespace="urn:d">
<xs:simpleType name="dKind"><xs:restriction base="xs:string">
  <xs:enumeration value="01">%1</xs:enumeration><xs:enumeration value="02"/>
</xs:restriction></xs:simpleType>
<xs:simpleType name="dOther"><xs:restriction base="xs:string"><xs:enumeration value="01">%2</xs:enumeration>
</xs:restriction></xs:simpleType></xs:schema>)")
                                                                .arg(doc(" Первый\t"), doc("Другой")));
    // Declares dKind again in the same namespace, under the prefix q and with another comment for
    // 01. Its value is appended to the table, not merged with the earlier one.
    write(Files::join(folder, QStringLiteral("dB.xsd")),
          S(Head)
              + QStringLiteral(R"(xmlns:q="urn:d" targetNamespace="urn:d">
<xs:simpleType name="dKind"><xs:restriction base="xs:string"><xs:enumeration value="01">%1</xs:enumeration>
</xs:restriction></xs:simpleType></xs:schema>)")
                    .arg(doc("Снова")));
    // The zero facets are deliberate: they show which limits are printed at zero. Z has an inline
    // type without a name and one value, 99, that no classifier file contains.
    const QString body = QStringLiteral(R"(
<xs:import namespace="urn:d" schemaLocation="Справочники/dA.xsd"/>
<xs:simpleType name="B"><xs:restriction base="xs:string"><xs:minLength value="0"/><xs:maxLength value="0"/>
</xs:restriction></xs:simpleType>
<xs:simpleType name="T"><xs:restriction base="B"><xs:maxLength value="20"/>
  <xs:pattern value="a"/><xs:pattern value="b"/><xs:pattern value="c"/></xs:restriction></xs:simpleType>
<xs:simpleType name="N"><xs:restriction base="xs:decimal"><xs:totalDigits value="0"/><xs:fractionDigits value="0"/>
</xs:restriction></xs:simpleType>
<xs:element name="R"><xs:complexType><xs:sequence>
  <xs:element name="X" type="T" fixed="x1"/>
  <xs:element name="Y" type="N"/>
  <xs:element name="K" type="d:dKind"/>
  <xs:element name="O" type="d:dOther"/>
  <xs:element name="K2" type="d:dKind"/>
  <xs:element name="Z"><xs:simpleType><xs:restriction base="xs:string">
    <xs:enumeration value="01"/><xs:enumeration value="99"/></xs:restriction></xs:simpleType></xs:element>
</xs:sequence></xs:complexType></xs:element>)");
    const auto a = load(body, QStringLiteral(R"(xmlns="urn:t" xmlns:d="urn:d" targetNamespace="urn:t")"));
    // Base types are listed from the deepest up, before the type itself. A zero minLength or
    // fractionDigits is printed, a zero maxLength or totalDigits is not. The enumeration values
    // take their comments from table rows 0 and 1 (K), 2 (O), 3 and 1 (K2), then 2 (Z), so the
    // same code 01 can carry different comments at different elements. A value without a row, 99,
    // stands alone. The numbers after E run on across elements, which keeps the keys unique.
    EXPECT_EQ(dump(a->tree), lines({
                                 "R | R",
                                 "  Ch1N1 | O X",
                                 "    Type2b2 | baseType2: string",
                                 "    Type1b3 | baseType1: B",
                                 "    Type1b4 | MinLength1: 0",
                                 "    Type2 | Type: T",
                                 "    Type3 | MaxLength: 20",
                                 "    Type4 | Patterns1: a",
                                 "    Type5 | Patterns2: b",
                                 "    Type6 | Patterns3: c",
                                 "    Type7 | fixedValue: x1",
                                 "  Ch1N2 | O Y",
                                 "    Type1b5 | baseType1: decimal",
                                 "    Type9 | Type: N",
                                 "    Type10 | fractionDigits: 0",
                                 "  Ch1N3 | O K",
                                 "    Type1b6 | baseType1: string",
                                 "    Type12 | Type: d:dKind",
                                 "    Ch1N3E1 | 01 / Первый\t",
                                 "    Ch1N3E2 | 02 / 02",
                                 "  Ch1N4 | O O",
                                 "    Type1b7 | baseType1: string",
                                 "    Type14 | Type: d:dOther",
                                 "    Ch1N4E3 | 01 / Другой",
                                 "  Ch1N5 | O K2",
                                 "    Type1b8 | baseType1: string",
                                 "    Type16 | Type: d:dKind",
                                 "    Ch1N5E4 | 01 / Снова",
                                 "    Ch1N5E5 | 02 / 02",
                                 "  Ch1N6 | O Z",
                                 "    Type1b9 | baseType1: string",
                                 "    Ch1N6E6 | 01 / Другой",
                                 "    Ch1N6E7 | 99",
                             }));
    // The prefix d stays although dB.xsd binds the same namespace to q. The XML Schema namespace
    // has an empty prefix, which is why built-in types appear as "string" and not "xs:string".
    EXPECT_EQ(a->namespaces.NamespacePrefix(QStringLiteral("urn:d")), QStringLiteral("d"));
    EXPECT_EQ(a->namespaces.NamespacePrefix(QStringLiteral("http://www.w3.org/2001/XMLSchema")), QString());
    // Rows in reading order: two from dKind and one from dOther in dA.xsd, then the repeated 01
    // from dB.xsd.
    EXPECT_EQ(a->values.values, (QStringList{"01", "02", "01", "01"}));
    // The table keeps the comment as written; only the label in the tree drops the leading blank,
    // and it keeps the tab at the end. A value without documentation gets itself as its comment,
    // hence the label "02 / 02".
    EXPECT_EQ(a->values.comments[0], S(" Первый\t"));
    EXPECT_EQ(a->values.comments[1], QStringLiteral("02"));
}

TEST_F(SchemaTree, FailuresAreNamed)
{
    auto& p = test::prompts();
    // One answer for each of the three message boxes to come: missing file, unreadable schema,
    // absent root. The check that none is pending further down shows that all three were used.
    p.answer(Answer::Ok).answer(Answer::Ok).answer(Answer::Ok);
    // No schema file: its message, no tree.
    {
        SchemaAnalyser a(18);
        a.schemaPath = Files::join(folder, QStringLiteral("none.xsd"));
        a.load();
        EXPECT_TRUE(a.schemaMissing);
        EXPECT_TRUE(a.tree.isEmpty());
        EXPECT_EQ(test::prompts().texts(), QStringList{S("Файл XSD-схемы не найден.")});
        EXPECT_EQ(test::prompts().shown().back().icon, platform::MessageIcon::Warning);
    }
    // A schema that does not parse: the root message names libxml2's first error.
    write(Files::join(folder, QStringLiteral("main.xsd")), QStringLiteral("<xs:schema>\n<oops"));
    {
        // The file was written directly, since the load helper would have wrapped the text in a
        // valid head. Only the start of the message is compared, because the rest is the parser's
        // own wording.
        SchemaAnalyser a(18);
        a.schemaPath = Files::join(folder, QStringLiteral("main.xsd"));
        a.rootName = QStringLiteral("R");
        a.load();
        ASSERT_EQ(test::prompts().texts().size(), 2);
        EXPECT_TRUE(test::prompts().texts()[1].startsWith(S("Не найден корневой элемент схемы: R\nmain.xsd, строка ")))
            << test::prompts().texts()[1].toStdString();
        EXPECT_TRUE(a.tree.isEmpty());
    }
    // No root of that name; a type that cannot be resolved leaves the tree incomplete, and so
    // the status line says.
    const auto a = load(QStringLiteral(R"(<xs:element name="Other" type="xs:string"/>)"));
    // This schema parses, so the message ends after the root name, with no file or line.
    EXPECT_EQ(test::prompts().texts().last(), S("Не найден корневой элемент схемы: R"));
    EXPECT_EQ(p.pending(), 0u);
    const auto b = load(QStringLiteral(R"(<xs:element name="R"><xs:complexType><xs:sequence>
<xs:element name="A" type="Missing"/></xs:sequence></xs:complexType></xs:element>)"));
    EXPECT_EQ(dump(b->tree), lines({"R | R", "  Ch1N1 | O A"}));
    EXPECT_TRUE(b->readyText().startsWith(S("Готово. Дерево схемы неполное (ошибок: 1), первая: main.xsd, строка 4: ")))
        << b->readyText().toStdString();
}

TEST(SchemaTreeSteps, NodeStepsAndLegend)
{
    // A step is the label without its leading marks and without the part from " / " on; an
    // attribute mark turns into "@". A mark counts only when a name follows it, so the lone "A" is
    // an element of that name.
    const std::pair<const char*, const char*> cases[] = {
        {"AO Kod / Код документа", "@Kod"},
        {"O M2 Object / Объект", "Object"},
        {"", ""},
        {"   ", ""},
        {"A Name", "@Name"},
        {"A", "A"},
        {"У Н Name", "Name"},
        {"01 / 01", "01"},
    };
    for (const auto& [label, step] : cases)
        EXPECT_EQ(SchemaNodeStep(S(label)), S(step)) << label;
    // Lines are joined by a carriage return and a line feed, with none after the last, so
    // splitting gives exactly eight parts and no empty one at the end.
    const QStringList legend = schemaLegendText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(legend.size(), 8);
    EXPECT_EQ(legend[0], S("Условные обозначения:"));
    EXPECT_TRUE(legend[3].startsWith(S("* У -из нескольких"))) << legend[3].toStdString();
    EXPECT_FALSE(schemaLegendText().endsWith(u'\n'));
}

TEST(SchemaSearch, FindAndFindNext)
{
    // The nodes get the indices 0 to 3 in the order they are added, and a parent is given by its
    // key, so it must be added before its children. Only nodes 1 and 3 contain the searched word.
    SchemaNodeList tree;
    tree.add(QStringLiteral("R"), {}, QStringLiteral("R"), SchemaNodeKind::Element);
    tree.add(QStringLiteral("a"), QStringLiteral("R"), S("O Адрес / Почтовый"), SchemaNodeKind::Element);
    tree.add(QStringLiteral("b"), QStringLiteral("R"), S("Note"), SchemaNodeKind::Element);
    tree.add(QStringLiteral("c"), QStringLiteral("b"), S("адрес"), SchemaNodeKind::Element);
    auto& p = test::prompts();
    // The state carries the text, the position and the nodes to search from one call to the next:
    // FindNextNodeText takes no tree and works on what the last FindNodeText left.
    SchemaSearchState s;
    EXPECT_EQ(s.FindNextNodeText(), -1); // before any search: nothing
    EXPECT_TRUE(p.shown().empty());
    // The odd case is deliberate: the search must ignore case for Cyrillic letters too, in the
    // text asked for as well as in the labels.
    p.answerInput(S("аДРЕС"));
    EXPECT_EQ(s.FindNodeText(tree), 1);
    EXPECT_EQ(p.shown().back().text, S("Искать текст:"));
    EXPECT_EQ(s.FindNextNodeText(), 3);
    // At the last node: asked whether to start again; Yes finds from the top, No finds nothing.
    p.answer(Answer::Yes);
    EXPECT_EQ(s.FindNextNodeText(), 1);
    EXPECT_EQ(p.shown().back().text, S("Начать поиск с начала?"));
    // Node 3 comes up again without a question; the box appears only when the search runs past the
    // end.
    EXPECT_EQ(s.FindNextNodeText(), 3);
    // Two boxes follow one another: No answers the question about starting again, and Ok closes
    // the message that nothing was found. That message repeats the text as it was typed.
    p.answer(Answer::No).answer(Answer::Ok);
    EXPECT_EQ(s.FindNextNodeText(), -1);
    EXPECT_EQ(p.shown().back().text, S("Совпадений не обнаружено: аДРЕС"));
    EXPECT_EQ(p.shown().back().icon, platform::MessageIcon::Information);
    // Past the end of the four nodes, whose indices stop at 3.
    EXPECT_EQ(s.position, 5);
    // Not found; a cancelled box searches for the empty text, found in node 1.
    p.answerInput(QStringLiteral("zz")).answer(Answer::Ok);
    EXPECT_EQ(s.FindNodeText(tree), -1);
    EXPECT_EQ(p.shown().back().text, S("Совпадений не обнаружено: zz"));
    p.answerInput(std::nullopt);
    // The index is 0, the first node, because the empty text is contained in any label.
    EXPECT_EQ(s.FindNodeText(tree), 0);
    SchemaNodeList empty;
    // An empty tree still asks for the text and reports that nothing was found, rather than
    // returning silently.
    p.answerInput(QStringLiteral("x")).answer(Answer::Ok);
    EXPECT_EQ(s.FindNodeText(empty), -1);
    EXPECT_EQ(p.shown().back().text, S("Совпадений не обнаружено: x"));
}

// The schemas as published, found through the user's schema folder.
class PublishedSchemas : public testing::Test {
protected:
    void SetUp() override
    {
        // Must be saved before load() runs, since these tests give the analyser no path of its
        // own.
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), xmlexport::SchemaFolderKey,
                                      test::referenceDir() + QStringLiteral("/schemas"));
    }
    static std::unique_ptr<SchemaAnalyser> load(int choice)
    {
        auto a = std::make_unique<SchemaAnalyser>(choice);
        a->load();
        return a;
    }
};

TEST_F(PublishedSchemas, LoadWhole)
{
    KVX_REQUIRE_REFERENCE();
    for (const int choice : {18, 12, 3}) {
        const auto a = load(choice);
        // Adds the caption to every failure in this pass of the loop, so the output tells which of
        // the three schemas failed.
        SCOPED_TRACE(a->caption().toStdString());
        EXPECT_FALSE(a->schemaMissing);
        // An assertion, not an expectation: the next line reads node 0, which must exist.
        ASSERT_GT(a->tree.size(), 100);
        // The root carries no marks and no documentation, so its label equals the bare name.
        EXPECT_EQ(a->tree.at(0).label, a->rootName);
        EXPECT_TRUE(a->problems.isEmpty()) << a->problems.join(u'\n').toStdString();
        EXPECT_FALSE(a->values.values.isEmpty());
    }
}

// Every path the version-6 fields and columns write that the schema has, outside the object
// kinds the tree leaves out, is the path of a node: the hint and the jump find their field.
TEST_F(PublishedSchemas, FieldPathsAreNodePaths)
{
    KVX_REQUIRE_REFERENCE();
    const auto a = load(18);
    QSet<QString> nodePaths;
    for (qsizetype i = 0; i < a->tree.size(); ++i)
        nodePaths.insert(a->SchemaNodePath(i));
    // A reference to the shared store, not a copy: the tables loaded here and the version applied
    // stay in place after the test.
    definitions::DefinitionStore& defs = definitions::definitions();
    defs.LoadDefinitionTables();
    defs.applySchemaVersion(6);
    QStringList paths;
    // One cell may hold several paths separated by one or more blanks; skipping empty parts keeps
    // a double blank from yielding an empty path.
    for (const QString& cell : defs.XmlPath + defs.ColumnXmlPath)
        paths += cell.split(u' ', Qt::SkipEmptyParts);
    // These names count only as the second step, directly below TP. A path such as
    // TP/Building/Name is passed over, while TP alone, having one step, is still checked.
    const QSet<QString> hidden{"Building", "Construction", "Uncompleted_Construction", "Uncompleted",
                               "UnifiedRealEstateComplex"};
    int checked = 0;
    QStringList missing;
    for (const QString& path : paths) {
        const QStringList steps = path.split(u'/');
        if (steps.first() != u"TP" || (steps.size() > 1 && hidden.contains(steps[1])))
            continue;
        ++checked;
        if (!nodePaths.contains(path))
            missing << path;
    }
    // Guards against an empty pass: if the tables held no paths or the filter dropped nearly all
    // of them, the list of missing paths would be empty as well and prove nothing.
    EXPECT_GT(checked, 100);
    // Prints at most the first 20 missing paths, with the full count before them, to keep a broad
    // failure readable.
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " of " << checked << ": "
                                   << missing.mid(0, 20).join(u'\n').toStdString();
}

} // namespace
