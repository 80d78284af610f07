// Premises passports read into the project per generation, the copies they fill and the
// answers to the question about filled copies.

#include "import/extracts/import_fixture.h"

#include "document/copy_operations.h"

using namespace kvx;
using namespace kvx::import_extracts;
using platform::Answer;
using Passport = test::ImportTest;

namespace {

// The section whose copies the tests below add, fill and compare.
const QString Characteristics = QStringLiteral("Характеристики");

// The two parts differ in area, description and the last flag, so checks on the parts table can
// tell their rows apart.
test::PassportContent withParts()
{
    test::PassportContent p;
    p.parentFlat = QStringLiteral("77:01:0004012:3000");
    p.parts = {{QStringLiteral("1"), QStringLiteral("10.5"), QStringLiteral("у окна"), true},
               {QStringLiteral("2"), QStringLiteral("4"), {}, false}};
    return p;
}

} // namespace

TEST_F(Passport, EachRuleInEachGeneration)
{
    struct Case {
        const char* what;
        int version;
        QByteArray passport;
        QList<std::pair<const char*, QString>> fields; // "=" prefix: the value starts so
    };
    // The 01 form of KP_OKS. The default content is used for the 02 cases.
    test::PassportContent first;
    first.version = QStringLiteral("01");
    first.previous = {QStringLiteral("77:01:0004012:0999")};
    // The address as one string of slots separated by apostrophes. Empty slots keep their
    // separators, so runs of apostrophes must not be shortened. Versions 2 and 63 store this form;
    // versions 3 and 6 store XML under the same field id.
    const QString slots16 =
        QStringLiteral("77000000000123400'45286590000'101000'Москва''Москва г''Тестовая ул'7 д''15 кв'''''");
    const QString addressText = QStringLiteral("101000,Москва,Москва г,Тестовая ул,7 д,15 кв");
    // The meaning of a field id depends on the version. In 06 ХКадНомер holds the parent flat,
    // ending in 3000, and the premises' own number is in ТЛКадНомер; in 02 ХКадНомер holds the
    // premises' own number, ending in 3315.
    const Case cases[] = {
        {"KPOKS into 06",
         6,
         test::passportKPOKS(withParts()),
         {{"ТЛКадНомер", "77:01:0004012:3315"},
          {"ХКадНомер", "77:01:0004012:3000"},
          {"ХКвартал", "77:01:0004012"},
          {"ХНомерЭтаж", "3"},
          {"ХНомерЭтажММ", "3"},
          {"НомерБезЭтажаXML", "=<PositionInObject><XMLTextNode>false</XMLTextNode><Levels><Level Number=\"3\""},
          {"ЧАдресXML", "=<Address><OKATO>45286590000</OKATO><KLADR>"},
          {"ХАдресЗд", addressText},
          {"ХНазнЗд", "жилое"},
          {"ХВидЖилПом", "Квартира"},
          {"ХПлощадьЗд", "52.3"}}},
        {"KP_OKS 02 into 06",
         6,
         test::passportKP_OKS({}),
         {{"ТЛКадНомер", "77:01:0004012:3315"},
          {"ХКадНомер", ""},
          {"ХНомерЭтаж", "3"},
          {"НомерБезЭтажаXML", ""},
          {"ЧАдресXML", "=<Address><OKATO>45286590000</OKATO>"},
          {"ХНазнЗд", "жилое"}}},
        {"KPOKS into 03",
         3,
         test::passportKPOKS(withParts()),
         {{"ХКадНомерЗУ", "77:01:0004012:1050"},
          {"ХКадКомната", "77:01:0004012:3000"},
          {"ЧАдресЗдСXML", "=<Address><OKATO>45286590000</OKATO>"},
          {"ХНазнЗд", "жилое"}}},
        {"KPOKS into 02",
         2,
         test::passportKPOKS({}),
         {{"ХКадНомер", "77:01:0004012:3315"},
          {"ЧАдресXML",
           QStringLiteral("77000000000123400'45286590000'101000'Москва''Москва г''Тестовая ул'7 д''15 кв'''''")},
          {"ХАдресЗд", addressText},
          {"ХНазнЗд", "Жилое помещение"}}},
        {"KP_OKS 02 into code 63: the first generation's forms",
         63,
         test::passportKP_OKS({}),
         {{"ЧАдресXML", slots16}, {"ХНазнЗд", "Жилое помещение"}}},
        {"KP_OKS 01 into 03",
         3,
         test::passportKP_OKS(first),
         {{"ТЛКадНомер", "77:01:0004012:3315"},
          {"ХКадНомерЗУ", "77:01:0004012:1050"},
          {"ХНомерЭтаж", "3"},
          {"ЧАдресXML", "=<Address><OKATO>45286590000</OKATO>"},
          {"ХАдресЗд", addressText},
          {"ХНазнЗд", "Жилое помещение"},
          {"ХПлощадьЗд", "52.3"}}},
        {"KP_OKS 01 into 02",
         2,
         test::passportKP_OKS(first),
         {{"ХКадНомер", "77:01:0004012:3315"}, {"ЧАдресXML", slots16}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Run for each case, so that no value carries over: the second case expects an empty
        // ХКадНомер right after the first one filled it.
        begin(c.version);
        EXPECT_TRUE(run(c.passport).succeeded());
        for (const auto& [id, value] : c.fields) {
            const QString got = get(QString::fromUtf8(id));
            // The marker is cut off with mid(1) and only the beginning is compared, which leaves
            // the rest of a long XML value open. An expected value that itself starts with "="
            // cannot be written in this table.
            if (value.startsWith(u'='))
                EXPECT_TRUE(got.startsWith(value.mid(1))) << id << ": " << got.toStdString();
            else
                EXPECT_EQ(got, value) << id;
        }
        // value(0) gives an empty string when no status was shown, so that case fails the
        // comparison and does not index an empty list.
        EXPECT_EQ(window.statuses.value(0), ImportSucceededStatus);
        EXPECT_TRUE(doc().modified());
    }
}

// The address's Note closes the address text once, after the structured address, in both
// passport forms and whichever generation reads them.
TEST_F(Passport, TheAddressNoteIsWrittenOnce)
{
    const QString note = QStringLiteral("помещение в цокольном этаже");
    test::PassportContent p;
    p.addressNote = note;
    // The plain address text plus one comma and the note. A note placed before the flat or
    // separated differently would not match.
    const QString expected = QStringLiteral("101000,Москва,Москва г,Тестовая ул,7 д,15 кв,") + note;
    struct Case {
        const char* what;
        int version;
        QByteArray passport;
    };
    const Case cases[] = {
        {"KPOKS into 06", 6, test::passportKPOKS(p)},
        {"KPOKS into 02", 2, test::passportKPOKS(p)},
        {"KP_OKS into 03", 3, test::passportKP_OKS(p)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin(c.version);
        ASSERT_TRUE(run(c.passport).succeeded());
        const QString text = get(QStringLiteral("ХАдресЗд"));
        EXPECT_EQ(text, expected);
        // Already implied by the comparison above, but a doubled note is named directly in the
        // failure.
        EXPECT_EQ(text.count(note), 1);
    }
}

TEST_F(Passport, TablesPerGeneration)
{
    test::PassportContent twoFloors = withParts();
    // Three levels, the middle one without a number. That one appears in neither table below. The
    // first has two plans and gives two plan rows, the last has none and gives one row with an
    // empty file name.
    twoFloors.levels = {{QStringLiteral("1"),
                         QStringLiteral("01"),
                         QStringLiteral("5"),
                         {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}},
                        {QStringLiteral(""), QStringLiteral("01"), QStringLiteral("9"), {}},
                        {QStringLiteral("2"), QStringLiteral("03"), QStringLiteral("6"), {}}};
    begin(2);
    run(test::passportKPOKS(twoFloors));
    // The second argument is the number of leading columns compared, so each expected row has that
    // many cells.
    EXPECT_EQ(rows(QStringLiteral("ИДпомещения"), 1),
              (QList<QStringList>{{"77:01:0004012:1050"}, {"77:01:0004012:3000"}}));
    EXPECT_EQ(rows(QStringLiteral("ХРанееНомер"), 2), (QList<QStringList>{{"02", "45-12/7"}}));
    EXPECT_EQ(rows(QStringLiteral("ХНомерОбозн"), 1), (QList<QStringList>{{"1"}, {"2"}}));
    EXPECT_EQ(rows(QStringLiteral("ХарактеристикиП"), 3), (QList<QStringList>{{"1", "01", "5"}, {"2", "03", "6"}}));
    EXPECT_EQ(rows(QStringLiteral("ХарактеристикиФ"), 2),
              (QList<QStringList>{{"1", "a.jpg"}, {"1", "b.jpg"}, {"2", ""}}));
    // Parts: the description and the encumbrance by their column ids, in any generation.
    const int description = col(QStringLiteral("ОбразЧастиБ"), QStringLiteral("ЧастиОписание"));
    const int encumbrance = col(QStringLiteral("ОбразЧастиБ"), QStringLiteral("ЧастиБХ"));
    // Row 0 is the heading, so the first part is in row 1.
    EXPECT_EQ(grid(QStringLiteral("ОбразЧастиБ")).textMatrix(1, description), QStringLiteral("у окна"));
    // The leading space belongs to the stored text.
    EXPECT_TRUE(grid(QStringLiteral("ОбразЧастиБ"))
                    .textMatrix(1, encumbrance)
                    .startsWith(QStringLiteral(" Содержание ограничения")));
    EXPECT_EQ(columnTexts(QStringLiteral("ОбразЧастиБ"), col(QStringLiteral("ОбразЧастиБ"), QStringLiteral("ЧастиБП"))),
              (QStringList{"10.5", "4"}));
    EXPECT_EQ(get(QStringLiteral("Хобознач")), QStringLiteral("77:01:0004012:3315"));

    // The first version: a position under the flat after the floors, both parent lists.
    test::PassportContent first;
    first.version = QStringLiteral("01");
    first.previous = {QStringLiteral("77:01:0004012:0999")};
    begin(2);
    run(test::passportKP_OKS(first));
    EXPECT_EQ(rows(QStringLiteral("ИДпомещения"), 1),
              (QList<QStringList>{{"77:01:0004012:1050"}, {"77:01:0004012:0999"}}));
    // A single plan comes from the position under the flat, so there is one row.
    EXPECT_EQ(rows(QStringLiteral("ХарактеристикиФ"), 2), (QList<QStringList>{{"1", "plan3.jpg"}}));

    // Version 6: the parts table; the source numbers also in ХИДпомещения, as rows.
    begin(6);
    run(test::passportKPOKS(withParts()));
    EXPECT_EQ(rows(QStringLiteral("ХИДпомещения"), 1),
              (QList<QStringList>{{"77:01:0004012:1050"}, {"77:01:0004012:3000"}}));
    // The heading row and two parts.
    EXPECT_EQ(grid(QStringLiteral("ОбразЧастиБ")).rows(), 3);
    // Imported again without clearing: the parts follow.
    test::prompts().answer(Answer::No);
    run(test::passportKPOKS(withParts()));
    EXPECT_EQ(grid(QStringLiteral("ОбразЧастиБ")).rows(), 5);
}

TEST_F(Passport, CodesMissingFromTheDictionariesAreKept)
{
    test::PassportContent p;
    // With no dictionary entry for the code, the code itself is written, and the same goes for the
    // type below.
    p.assignationCode = QStringLiteral("999");
    p.assignationType = QStringLiteral("205009000000");
    p.emptyLevels = true;
    begin(6);
    set(QStringLiteral("ХНомерЭтаж"), QStringLiteral("старое"));
    // The value set just above makes the copy a filled one, so the question comes up and needs an
    // answer. Under Нет the old floor text can disappear only because the passport writes that
    // field.
    test::prompts().answer(Answer::No);
    run(test::passportKPOKS(p));
    EXPECT_EQ(get(QStringLiteral("ХНазнЗд")), QStringLiteral("999"));
    EXPECT_EQ(get(QStringLiteral("ХВидЖилПом")), QStringLiteral("205009000000"));
    // Without usable levels the floor field gets this fixed text, and the XML carries true in
    // XMLTextNode, where a passport with a floor number has false.
    EXPECT_EQ(get(QStringLiteral("ХНомерЭтаж")), QStringLiteral("добавлены сведения"));
    EXPECT_TRUE(get(QStringLiteral("НомерБезЭтажаXML"))
                    .startsWith(QStringLiteral("<PositionInObject><XMLTextNode>true</XMLTextNode>")));

    // The first version: an unknown purpose stands as its code.
    test::PassportContent first;
    first.version = QStringLiteral("01");
    // A code the dictionary knows: it goes to ХВидЖилПом as text. The unknown 999 further down
    // ends up in ХНазнЗд as it is.
    first.assignationCode = QStringLiteral("205002000000");
    begin(3);
    run(test::passportKP_OKS(first));
    EXPECT_EQ(get(QStringLiteral("ХВидЖилПом")), QStringLiteral("Комната"));
    first.assignationCode = QStringLiteral("999");
    begin(3);
    run(test::passportKP_OKS(first));
    EXPECT_EQ(get(QStringLiteral("ХНазнЗд")), QStringLiteral("999"));
}

TEST_F(Passport, OneCopyIsPreparedAndFilled)
{
    // Two filled copies of Характеристики, the second selected: Да clears and fills it,
    // copy 1 keeps its data and no third copy appears.
    begin(6);
    addCopy(Characteristics);
    addCopy(Characteristics, 2);
    set(QStringLiteral("ХПлощадьЗд"), QStringLiteral("11"), 1);
    set(QStringLiteral("ХПлощадьЗд"), QStringLiteral("22"), 2);
    set(QStringLiteral("ХНаимОб"), QStringLiteral("2"), 2);
    // The section and copy that are selected when the import starts. This decides which copy gets
    // filled.
    start = {Characteristics, 2};
    test::prompts().answer(Answer::Yes);
    ASSERT_TRUE(run(test::passportKPOKS({})).succeeded());
    EXPECT_EQ(test::prompts().texts(), QStringList{FilledSectionsQuestion});
    const int s = defs().НомерРаздела(Characteristics);
    // The import must reuse the selected copy, so the count stays at the two added above.
    EXPECT_EQ(doc().sectionCopies().copyCount(s), 2);
    EXPECT_EQ(get(QStringLiteral("ХПлощадьЗд"), 1), QStringLiteral("11"));
    EXPECT_EQ(get(QStringLiteral("ХПлощадьЗд"), 2), QStringLiteral("52.3"));
    // The passport does not fill this field, so its content tells the answers apart: empty after
    // Да, kept after Нет.
    EXPECT_EQ(get(QStringLiteral("ХНаимОб"), 2), QString());

    // Нет overwrites what the passport fills and keeps the rest.
    test::prompts().clear();
    set(QStringLiteral("ХНаимОб"), QStringLiteral("2"), 2);
    test::prompts().answer(Answer::No);
    run(test::passportKPOKS({}));
    EXPECT_EQ(get(QStringLiteral("ХНаимОб"), 2), QStringLiteral("2"));
    EXPECT_EQ(doc().sectionCopies().copyCount(s), 2);

    // From a Местоположение copy the copy its ХМестополХАр names.
    begin(6);
    addCopy(QStringLiteral("Местоположение"));
    addCopy(Characteristics, 2);
    addCopy(Characteristics, 3);
    set(QStringLiteral("ХМестополХАр"), QStringLiteral("Характеристики (2)"));
    // The start is not in Характеристики, so the target copy comes from the link set above, which
    // names copy 2.
    start = {QStringLiteral("Местоположение"), 1};
    run(test::passportKPOKS({}));
    EXPECT_EQ(get(QStringLiteral("ХПлощадьЗд"), 2), QStringLiteral("52.3"));
    // Copy 3 was added last but is not named by the link, so it stays empty.
    EXPECT_EQ(get(QStringLiteral("ХПлощадьЗд"), 3), QString());
}

// A later passport without parts still prepares "Части": a project without its copy gets one,
// without a question; both imports refresh the recent files.
TEST_F(Passport, ALaterPassportWithoutPartsAddsThePartsCopyAndRefreshesTheRecentFiles)
{
    begin(6);
    const int parts = defs().НомерРаздела(QStringLiteral("Части"));
    // Fatal, because the section number is used as an argument in the checks that follow.
    ASSERT_GE(parts, 0);
    // Makes sure the project starts without the copy; otherwise the check after the import would
    // prove nothing.
    ASSERT_FALSE(doc().sectionCopies().added(parts, 1));
    ASSERT_TRUE(run(test::passportKPOKS({})).succeeded());
    EXPECT_TRUE(doc().sectionCopies().added(parts, 1));
    // Adding a missing copy overwrites nothing, so there is nothing to ask about.
    EXPECT_TRUE(test::prompts().texts().isEmpty());
    EXPECT_EQ(recentFilesRefreshed, 1);
}

TEST_F(Passport, CancelRefusalAndNoPremisesLeaveTheProject)
{
    begin(6);
    const int parts = defs().НомерРаздела(QStringLiteral("Части"));
    // With the copy gone, a cancel can be checked for leaving the set of copies alone as well as
    // the values.
    removeCopy(QStringLiteral("Части"));
    addCopy(Characteristics);
    set(QStringLiteral("ХПлощадьЗд"), QStringLiteral("11"));
    // The setup above changes the project. The flag is reset so that the later checks speak for
    // the import alone.
    doc().setModified(false);
    test::prompts().answer(Answer::Cancel);
    EXPECT_EQ(run(test::passportKPOKS({})).end, ImportEnd::Cancelled);
    EXPECT_FALSE(doc().sectionCopies().added(parts, 1));
    EXPECT_EQ(get(QStringLiteral("ХПлощадьЗд")), QStringLiteral("11"));
    EXPECT_FALSE(doc().modified());
    // A cancel shows no status text, neither success nor failure.
    EXPECT_TRUE(window.statuses.isEmpty());

    test::PassportContent building;
    // An extract of the right kind that holds no premises: refused with an information box,
    // whereas a document of another kind gets a warning.
    building.flat = false;
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    EXPECT_EQ(run(test::passportKPOKS(building)).end, ImportEnd::Refused);
    EXPECT_EQ(test::prompts().texts(), QStringList{NoPremisesMessage});
    EXPECT_EQ(test::prompts().shown().back().icon, platform::MessageIcon::Information);

    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    run(test::extractRoot(QStringLiteral("KV_OKS")));
    EXPECT_EQ(test::prompts().texts(), QStringList{NotImportableRefusal});
    EXPECT_EQ(test::prompts().shown().back().icon, platform::MessageIcon::Warning);
    // Covers both refusals, since the flag has not been reset since the cancelled import.
    EXPECT_FALSE(doc().modified());

    // A missing copy is added without a question; land documents are not available yet.
    test::prompts().clear();
    // The answer is for the filled Характеристики copy, which still holds 11. The missing "Части"
    // copy is added without asking.
    test::prompts().answer(Answer::Yes);
    EXPECT_TRUE(run(test::passportKPOKS({})).succeeded());
    EXPECT_TRUE(doc().sectionCopies().added(parts, 1));
    test::prompts().clear();
    test::prompts().answer(Answer::Ok);
    // The import just before succeeded and changed the project, so the flag has to be cleared
    // again.
    doc().setModified(false);
    EXPECT_FALSE(run(test::extractRoot(QStringLiteral("Region_Cadastr"), QStringLiteral("08"))).succeeded());
    // Exactly one message; value(0) below is harmless on an empty list.
    EXPECT_EQ(test::prompts().texts().size(), 1);
    EXPECT_TRUE(test::prompts().texts().value(0).contains(LandImportCaption));
    EXPECT_FALSE(doc().modified());
}

TEST_F(Passport, TheFirstVersionClearsOnlyTheCopiesItFills)
{
    begin(3);
    addCopy(Characteristics);
    addCopy(Characteristics, 2);
    set(QStringLiteral("ХПлощадьЗд"), QStringLiteral("11"), 1);
    set(QStringLiteral("ХПлощадьЗд"), QStringLiteral("22"), 2);
    test::PassportContent first;
    first.version = QStringLiteral("01");
    // Да may clear copy 1, the one being filled. Copy 2 is filled as well and must not be touched.
    test::prompts().answer(Answer::Yes);
    run(test::passportKP_OKS(first));
    // This form asks about one section by its tab caption, where the later passports ask with the
    // general FilledSectionsQuestion. The caption is built by the same function as the tab, so the
    // expected text follows any change there.
    EXPECT_EQ(test::prompts().texts(),
              QStringList{QStringLiteral("В разделе \"")
                          + document::sectionTabCaption(doc(), defs().НомерРаздела(Characteristics), 1) + u'"'
                          + FilledSectionQuestionTail});
    EXPECT_EQ(get(QStringLiteral("ХПлощадьЗд"), 1), QStringLiteral("52.3"));
    // Still the value from the setup, so the answer did not reach beyond the copy named in the
    // question.
    EXPECT_EQ(get(QStringLiteral("ХПлощадьЗд"), 2), QStringLiteral("22"));
    EXPECT_EQ(recentFilesRefreshed, 1);
}
