// The check of a nested record's data into the saving protocol, on the built-in tables: a
// record of each kind opened empty, a few values typed, its fields validated in field order.

#include "nested-editor/records/record_validation.h"

#include "document/document.h"
#include "document/flex_grid.h"
#include "frame/protocol.h"
#include "nested-editor/nested_record.h"
#include "platform/files.h"
#include "support/test_env.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

namespace kvx::nested_editor::records::validation_test {
namespace {

// Turns a narrow literal into a QString by reading its bytes as UTF-8, so the Cyrillic literals
// below need the compiler to store them in that encoding. With the parentheses u8(...) is a call
// to this function; written directly against the quote, u8 would be the language's literal prefix
// instead.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// The saving protocol's findings written while `work` runs (its three heading lines left out).
template <typename Work>
QStringList protocolFindings(Work work)
{
    // The last argument of WriteProtocol must be a variable of this type. The findings are
    // afterwards read from the Saving protocol and not from the Derived one named here.
    frame::ProtocolKind kind = frame::ProtocolKind::Derived;
    // Opens the protocol before the work runs. Each call of this helper does so again, which is
    // why two validations in one test both expect numbering from 1.
    frame::WriteProtocol(true, {}, 0, 0, false, u8("Запись"), false, true, false, -1, kind);
    work();
    // The file is read back only after the work has ended. When there are no lines to read the
    // result is an empty list, and mid(3) on a list of three lines or fewer is empty as well, so a
    // run without findings compares equal to QStringList{}.
    return platform::Files()
        .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::Saving))
        .value_or(QStringList{})
        .mid(3);
}

// An empty record of a built-in kind.
struct Record {
    // Owned through a pointer because the record is made in open(), after the parameters have been
    // filled in, and not in an initializer list.
    std::unique_ptr<NestedRecord> record;

    // The short form for most tests: the kind goes into sRVers under a fixed form name. The schema
    // version is 6 unless a test needs the rules of another one, and filtrDoc matters to the test
    // of recommended document codes.
    explicit Record(const char* kind, int schema = 6, const char* filtrDoc = "")
    {
        NestedEditorParameters p;
        p.sRVers = u8(kind);
        p.formname = u8("Запись");
        p.filtrDoc = u8(filtrDoc);
        open(std::move(p), schema);
    }
    // For records that need parameters the short form does not set, such as the settings record
    // with its rejim flag.
    explicit Record(NestedEditorParameters p, int schema = 6) { open(std::move(p), schema); }
    void open(NestedEditorParameters p, int schema)
    {
        // The order of the steps matters: the kinds are defined first, then the schema version is
        // set in the resulting definitions, and the empty record is built last, with the version
        // already in place. A false answer from DefineRecordKinds is the one expected here.
        record = std::make_unique<NestedRecord>(std::move(p));
        EXPECT_FALSE(record->DefineRecordKinds());
        record->definitions().SchemaVersionCode = schema;
        record->buildEmptyRecord();
    }

    // Finds a field's row by its identifier. A mistyped identifier is reported with its text, but
    // EXPECT_GE does not stop the test, so the negative row is still returned; look at this
    // message first when several failures follow one another.
    int row(const char* id) const
    {
        const int r = record->НомерЗакладки(u8(id));
        EXPECT_GE(r, 0) << id;
        return r;
    }
    void set(const char* id, const QString& text) { record->Элемент(row(id)).setText(text); }
    // Lets tests pass plain literals and still get UTF-8 decoding; the QString overload above does
    // the work.
    void set(const char* id, const char* text) { set(id, u8(text)); }
    void tick(const char* id, bool on) { record->Элемент(row(id)).setChecked(on); }
    void disable(const char* id) { record->setControlState(row(id), 0, ControlState{true, false, false}); }
    // True when the row's entry in sXMLOM is exactly "1". The entry is read through value(), which
    // gives an empty default for a row without one, so a missing entry counts as unmarked and
    // nothing is inserted by asking.
    bool marked(const char* id) const { return record->sXMLOM().value(row(id)) == u"1"; }
    document::FlexGrid& grid(const char* id)
    {
        document::FlexGrid* g = record->Элемент(row(id)).grid();
        EXPECT_TRUE(g) << id;
        return *g;
    }
    // Fills a table's row (grid row 1 ... ), adding rows as needed.
    void setRow(const char* table, int r, std::initializer_list<const char*> cells)
    {
        // Cells are written from column 1 on. The grid only grows: writing row 1 into a grid of
        // one row makes it two rows, while writing a lower row later leaves the others in place.
        // Columns beyond the given cells are not touched, so a short list leaves the last fields
        // of a new row unfilled.
        document::FlexGrid& g = grid(table);
        if (g.rows() <= r)
            g.setRows(r + 1);
        int c = 1;
        for (const char* cell : cells)
            g.setTextMatrix(r, c++, u8(cell));
    }

    // The fields validated in the order given, each in its first copy.
    QStringList validate(std::initializer_list<const char*> ids, bool agentFieldsEmpty = true)
    {
        // All the fields share one protocol, so their findings are numbered together and appear in
        // the order of the identifiers. That order is part of a test: validating one field can
        // change what is required of a later one. The record itself is kept between calls,
        // including the marks an earlier validation has set.
        return protocolFindings([&] {
            for (const char* id : ids)
                ValidateRecord(*record, row(id), agentFieldsEmpty);
        });
    }
};

// The lines of errors 1, 2 ... with these messages.
QStringList errors(const QStringList& messages)
{
    // The number is taken from the list's size before the line is added, so the first message gets
    // 1 and the second 2. This suits runs that give errors alone, since warnings have a count of
    // their own.
    QStringList lines;
    for (const QString& m : messages)
        lines << u8("Ошибка: ") + QString::number(lines.size() + 1) + u8(". ") + m;
    return lines;
}

// The first finding of a validation, or "" when there is none.
QString first(const QStringList& lines)
{
    // value(0) gives an empty string for an empty list, where indexing would fail, so a missing
    // finding shows up as an ordinary mismatch.
    return lines.value(0);
}

// ---- The text tests ----------------------------------------------------------------------------

TEST(RecordValidationTexts, EmailSnilsDigitsAndWholeNumbers)
{
    const struct {
        const char* text;
        bool valid;
    } emails[] = {
        {"info@example.ru", true}, {"a@.b", true},   {"a b@c.d", true},   {"a.b@c", false},         {"no-at.ru", false},
        {"@example.ru", false},    {"info@", false}, {"a@b@c.ru", false}, {"info@example.", false}, {"", false},
    };
    for (const auto& c : emails)
        EXPECT_EQ(IsValidEmail(u8(c.text)), c.valid) << c.text;

    // The whole text must have the shape NNN-NNN-NNN NN, with a space and not a dash before the
    // last two digits. One digit too few or too many fails, and so do digits of another script,
    // which a general Unicode digit test would accept.
    const struct {
        const char* text;
        bool valid;
    } snils[] = {
        {"123-456-789 01", true},  {"123-456-789 0", false},  {"123-456-789 012", false}, {"123-456-789-01", false},
        {"123 456-789 01", false}, {"12а-456-789 01", false}, {"12345678901", false},     {"١٢٣-456-789 01", false},
    };
    for (const auto& c : snils)
        EXPECT_EQ(IsSnilsFormat(u8(c.text)), c.valid) << c.text;

    // An empty text has no offending character, so the answer is false; callers that need a value
    // must test for emptiness separately. A blank counts as a non-digit, and so do digits outside
    // 0 to 9.
    EXPECT_FALSE(HasNonDigits(u8("")));
    EXPECT_FALSE(HasNonDigits(u8("0123456789")));
    EXPECT_TRUE(HasNonDigits(u8(" ")));
    EXPECT_TRUE(HasNonDigits(u8("45 000")));
    EXPECT_TRUE(HasNonDigits(u8("٤٥")));

    // Accepted are numbers in their plainest spelling, up to fifteen digits here. A plus sign,
    // leading zeros, "-0", separators, an exponent or a unit are refused even where the value
    // itself is whole, as in "12.0", and the sixteen-digit number is refused too.
    for (const char* whole : {"0", "12", "-5", "999999999999999"})
        EXPECT_TRUE(IsPlainWholeNumber(u8(whole))) << whole;
    for (const char* other : {"-0", "+5", "007", "12,5", "12.0", "1 000", "12 шт", "1e3", "inf", "1234567890123456"})
        EXPECT_FALSE(IsPlainWholeNumber(u8(other))) << other;
}

TEST(RecordValidationTexts, ExpectedRootsOfNestedKinds)
{
    // The root cannot be had just by cutting the digits off the kind: "Адрес" and "Адрес01" give
    // Location while "Адрес05" gives Address, and "pDocument06" loses its first letter as well.
    const struct {
        const char* kind;
        const char* root;
    } cases[] = {
        {"Clients2017", "Clients"},     {"Адрес05", "Address"},   {"АдресБезНеформ05", "Address"},
        {"Адрес", "Location"},          {"Адрес01", "Location"},  {"DocumentD03", "Document"},
        {"pDocument06", "Document"},    {"Agent", "Agent"},       {"Declarant03", "Declarant"},
        {"GroupSnils06", "GroupSnils"}, {"Position", "Position"}, {"Notary", "Notary"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expectedRecordRoot(u8(c.kind)), u8(c.root)) << c.kind;
}

// ---- Tables ------------------------------------------------------------------------------------

TEST(RecordValidationTables, CustomersRowByRow)
{
    // The common start of the messages, ending just before the row number; each expected line
    // therefore begins with "1", the grid row that the case fills.
    const QString place = u8("Некорректно заполнена таблица \"Сведения о заказчиках - организациях\" на вкладке "
                             "\"Заказчики\". В строке ");
    // The kind of organisation may be given as its caption or as its code: "2" is checked like the
    // Russian caption, and "4" like the foreign one. Findings are expected in column order. The
    // initializer lists do not own their cells; the arrays behind them live as long as this table,
    // so the lists must not be kept beyond it.
    const struct {
        const char* name;
        int schema;
        std::initializer_list<const char*> cells; // kind, name, INN, OGRN, country, number, date, address, e-mail
        QStringList lines;
    } cases[] = {
        {"a Russian organisation", 6, {"Российское юридическое лицо", "ООО", "1234567890", "1027700132195"}, {}},
        {"INN with separators",
         6,
         {"2", "ООО", "12 3456 7890", "1027700132195"},
         {place + u8("1 в поле \"ИНН (10 цифр)\" количество символов должно быть не более 10."),
          place
              + u8("1 некорректно заполнено обязательное поле \"ИНН (10 цифр)\". Введите 10 цифр без разделителей.")}},
        {"OGRN beginning with 3",
         6,
         {"2", "ООО", "1234567890", "3027700132195"},
         {place
          + u8("1 некорректно заполнено обязательное поле \"ОГРН (13 цифр)\". Номер должен начинаться с цифры 1, "
               "2 или 5.")}},
        {"OGRN of six digits",
         6,
         {"2", "ООО", "1234567890", "102770"},
         {place
          + u8("1 некорректно заполнено обязательное поле \"ОГРН (13 цифр)\". Введите 13 цифр без разделителей.")}},
        {"a foreign organisation without INN, version 6",
         6,
         {"Иностранное юридическое лицо", "Ltd", "", "", "Кипр", "HE1", "01.02.2010", "Никосия", "a@b.cy"},
         {}},
        {"the same in version 63", 63, {"4", "Ltd", "", "", "Кипр", "HE1", "01.02.2010", "Никосия", "a@b.cy"}, {}},
        {"the same in version 5",
         5,
         {"4", "Ltd", "", "", "Кипр", "HE1", "01.02.2010", "Никосия", "a@b.cy"},
         {place + u8("1 некорректно заполнено обязательное поле \"ИНН (10 цифр)\". Введите 10 цифр без разделителей."),
          place
              + u8("1 некорректно заполнено обязательное поле \"ОГРН (13 цифр)\". Введите 13 цифр без разделителей.")}},
        {"a foreign organisation lacking its details",
         6,
         {"4", "Ltd", "", "", "", "HE1", "31.02.2010"},
         {place
              + u8("1 не заполнено поле \"Страна регистрации (инкорпорации)\", поле заполняется обязательно для "
                   "иностранных организаций."),
          place + u8("1 в поле \"Дата регистрации\" введенное значение не соответствует формату даты \"ДД.ММ.ГГГГ\"."),
          place + u8("1 не заполнено поле \"Адрес\", поле заполняется обязательно для иностранных организаций."),
          place
              + u8("1 не заполнено поле \"Адрес электронной почты\", поле заполняется обязательно для иностранных "
                   "организаций.")}},
        {"a Russian organisation with a country",
         6,
         {"2", "ООО", "1234567890", "1027700132195", "Россия"},
         {place
          + u8("1 заполнено поле \"Страна регистрации (инкорпорации)\", при этом организация не является "
               "иностранной.")}},
        {"a kind not in the list, no name",
         6,
         {"Товарищество", "", "1234567890", "1027700132195"},
         {place
              + u8("1 в поле \"! Вид организации\" введенное значение не соответствует ни одному из списка. Выберите "
                   "значение из списка."),
          place + u8("1 не заполнено обязательное поле \"! Полное наименование\".")}},
    };
    // Each case gets a new record, because the schema version has to be set before the record is
    // built. "12 3456 7890" has 12 characters and so breaks two rules: the length limit of 10 and
    // the demand for ten digits. For the foreign organisation the empty INN and OGRN pass in
    // versions 6 and 63 but are both reported in version 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Record r("Clients2017", c.schema);
        r.setRow("Clients/Organization", 1, c.cells);
        EXPECT_EQ(r.validate({"Clients/Organization"}), errors(c.lines));
    }
}

TEST(RecordValidationTables, BlankRowsLengthsAndDisabledGrids)
{
    // Row numbers in the messages are those of the grid, not a count of the filled rows: row 1 is
    // skipped, yet the findings still name rows 2 and 3.
    Record r("Clients2017");
    // A row of dashes and blanks is passed over; a row with one cell filled is examined whole.
    r.setRow("Clients/Person", 1, {"-", "", "-"});
    r.setRow("Clients/Person", 2, {"", "Иван", "", "СНИЛС", "<GroupSnils/>"});
    // One letter over the limit of 100. The pointer from constData() belongs to a temporary byte
    // array that lives until the end of this statement, which is long enough because setRow copies
    // the text into a QString; stored in a variable, the pointer would dangle.
    r.setRow("Clients/Person", 3, {QString(101, u'Я').toUtf8().constData(), "Иван", "", "СНИЛС", "<GroupSnils/>"});
    const QString place = u8("Некорректно заполнена таблица \"Сведения о заказчиках - физических лицах\" на вкладке "
                             "\"Заказчики\". В строке ");
    EXPECT_EQ(r.validate({"Clients/Person"}),
              errors(QStringList{place + u8("2 не заполнено обязательное поле \"! Фамилия\"."),
                                 place + u8("3 в поле \"! Фамилия\" количество символов должно быть не более 100.")}));

    // A disabled grid skips the mandatory, length, list and date checks, not the organisation ones.
    r.setRow("Clients/Organization", 1, {"Кооператив", "", "12 3456 7890", "1027700132195"});
    // The row breaks four rules: a kind outside the list, no name, an INN of 12 characters where
    // 10 are allowed, and an INN that is not ten digits. With the grid disabled only the last of
    // them is still reported.
    r.disable("Clients/Organization");
    EXPECT_EQ(r.validate({"Clients/Organization"}),
              errors({u8("Некорректно заполнена таблица \"Сведения о заказчиках - организациях\" на вкладке "
                         "\"Заказчики\". В строке 1 некорректно заполнено обязательное поле \"ИНН (10 цифр)\". "
                         "Введите 10 цифр без разделителей.")}));
}

TEST(RecordValidationTables, MandatoryAndBlankTables)
{
    // A row holding nothing but dashes counts as blank, so the table is reported as not filled
    // although the grid has a row in it.
    Record statement("StatementGKN");
    statement.setRow("StatementGKN/Declarants", 1, {"-", "-"});
    EXPECT_EQ(
        statement.validate({"StatementGKN/Declarants"}),
        QStringList{u8("Ошибка: 1. Не заполнена обязательная таблица \"! Заявители\" на вкладке \"Заявление\".")});

    Record position("PositionInObject");
    // The box decides which of two tables is mandatory: ticked, the plans are required and the
    // levels are not; cleared, it is the other way round. Both tables stay empty throughout, so
    // the finding changes with the box alone.
    position.tick("PositionInObject/XMLTextNode", true);
    EXPECT_EQ(first(position.validate({"PositionInObject/Position/Plans", "PositionInObject/Levels"})),
              u8("Ошибка: 1. Не заполнена обязательная таблица \"! Планы\" на вкладке \"Расположение\". Данная таблица "
                 "является обязательной для заполнения в случае расположения в пределах объекта недвижимости, не "
                 "имеющего этажи. При необходимости снимите галочку \"Объект недвижимости не имеет этажи\"."));
    // The comparison above looks at the first line only; the count shows that the empty levels
    // table adds no finding of its own.
    EXPECT_EQ(position.validate({"PositionInObject/Position/Plans", "PositionInObject/Levels"}).size(), 1);
    position.tick("PositionInObject/XMLTextNode", false);
    EXPECT_EQ(
        position.validate({"PositionInObject/Position/Plans", "PositionInObject/Levels"}),
        QStringList{u8("Ошибка: 1. Не заполнена обязательная таблица \"! Уровни (этажи) для объекта недвижимости, "
                       "имеющего этажность\" на вкладке \"Расположение\". Данная таблица является обязательной "
                       "для заполнения в случае расположения в пределах объекта недвижимости, имеющего этажность. "
                       "При необходимости установите галочку \"Объект недвижимости не имеет этажи\".")});
}

TEST(RecordValidationTables, PlanFilesAndScales)
{
    const QString place = u8("Некорректно заполнена таблица \"! Планы\" на вкладке \"Расположение\". В строке 1");
    // The extension is compared without regard to case, so "plan.JPG" passes. The two scale errors
    // differ: "1/500" lacks the "1:" start, while "1:5O0" has it but contains a letter O, so what
    // follows is not a whole number.
    const struct {
        const char* file;
        const char* scale;
        QStringList lines;
    } cases[] = {
        {"plan.JPG", "1:500", {}},
        {"plan.png",
         "1:500",
         {place
          + u8(" в поле \"! Путь к jpg-файлу с изображением\" значение не соответствует XML-схеме, так как "
               "необходимо прикладывать файлы планов в формате jpg.")}},
        {"plan.jpg",
         "1/500",
         {place
          + u8(" некорректно заполнено обязательное поле \"! Масштаб, 1:\". Масштаб необходимо ввести в формате "
               "\"1:N\".")}},
        {"plan.jpg",
         "1:5O0",
         {place
          + u8(" некорректно заполнено обязательное поле \"! Масштаб, 1:\". Масштаб необходимо ввести в формате "
               "\"1:N\", где N - целое число.")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Record r("PositionInObject");
        r.setRow("PositionInObject/Position/Plans", 1, {c.file, c.scale});
        QStringList lines = r.validate({"PositionInObject/Position/Plans"});
        // Cuts the severity and number off each line, since the table lists the bare messages. The
        // first ". " is the one after the number: in "Ошибка: 1. Некорректно" it is at index 9, so
        // the text kept starts at index 11.
        for (QString& line : lines)
            line = line.mid(line.indexOf(u". ") + 2);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(RecordValidationTables, NestedCellsThatTheRecordCannotCarry)
{
    const QString broken =
        u8("Ошибка: 1. Некорректно заполнена таблица \"Сведения о заказчиках - физических лицах\" на "
           "вкладке \"Заказчики\". В строке 1 нарушена структура сведений в поле \"! Идентифицирующие "
           "сведения\". Введите данные заново.");
    // The cell must hold a complete record of the kind its column expects. The second text is
    // refused because its outer element is never closed. The third is refused here although the
    // same text is accepted in the Person2:Document field of Declarant03, so being well formed is
    // not enough. Both give the same message.
    const struct {
        const char* cell;
        QStringList lines;
    } cases[] = {
        {"<GroupSnils><SNILS>12345678901</SNILS></GroupSnils>", {}},
        {"<GroupSnils><SNILS>12345678901</SNILS>", {broken}},
        {"<Person2:Document><Doc1:Name>Паспорт</Doc1:Name></Person2:Document>", {broken}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        Record r("Clients2017");
        r.setRow("Clients/Person", 1, {"Иванов", "Иван", "", "СНИЛС 123-456-789 01", c.cell});
        EXPECT_EQ(r.validate({"Clients/Person"}), c.lines);
    }
}

// ---- Single fields -----------------------------------------------------------------------------

TEST(RecordValidationFields, MandatoryFieldsAndTheRepresentative)
{
    // The same empty field is validated twice and only the flag differs. With agentFieldsEmpty
    // true the gap is accepted; with false it is an error, and the message explains when the field
    // is required.
    Record r("Declarant");
    const QString agent = u8("Ошибка: 1. Не заполнено обязательное поле \"! Фамилия\" на вкладке \"Заявитель\". Если "
                             "вносятся сведения о представителе организации, данное поле обязательно заполняется.");
    // No representative entered: the representative's mandatory fields are passed over.
    EXPECT_EQ(r.validate({"Declarant/Agent/FIO/Surname"}, true), QStringList{});
    EXPECT_EQ(r.validate({"Declarant/Agent/FIO/Surname"}, false), QStringList{agent});

    // An empty identifier: unfilled and without its digits.
    Record notary("Notary");
    // Two rules apply to the empty value in turn, the mandatory one and the one for ten digits.
    // Once "12345" is entered the first is satisfied and the second remains, now as number 1.
    EXPECT_EQ(notary.validate({"Notary/Not1:INN"}),
              (QStringList{u8("Ошибка: 1. Не заполнено обязательное поле \"! ИНН\" на вкладке \"Нотариус\"."),
                           u8("Ошибка: 2. Некорректно заполнено поле \"! ИНН\" на вкладке \"Нотариус\". Введите 10 "
                              "цифр без разделителей.")}));
    notary.set("Notary/Not1:INN", "12345");
    EXPECT_EQ(
        notary.validate({"Notary/Not1:INN"}),
        QStringList{u8("Ошибка: 1. Некорректно заполнено поле \"! ИНН\" на вкладке \"Нотариус\". Введите 10 цифр без "
                       "разделителей.")});
}

TEST(RecordValidationFields, CheckBoxesThatMakeFieldsMandatory)
{
    // A template for the messages: {c} is the field's caption, {p} whether the number is present
    // or absent, and {a} whether the user is told to clear or set the box.
    const QString snils = u8("Не заполнено обязательное поле \"{c}\" на вкладке \"Описание\". Данное поле является "
                             "обязательным для заполнения в случае {p} СНИЛС. При необходимости {a} галочку \"СНИЛС в "
                             "наличии\".");
    // The template is copied for each message because QString::replace changes the string it is
    // called on.
    auto message = [&](const char* caption, const char* presence, const char* action) {
        return u8("Ошибка: 1. ")
               + QString(snils)
                     .replace(u8("{c}"), u8(caption))
                     .replace(u8("{p}"), u8(presence))
                     .replace(u8("{a}"), u8(action));
    };
    Record r("GroupSnils06");
    // With the box ticked the insurance number is mandatory and the empty address is not reported.
    // With it cleared the number may stay empty and the document's details are required instead.
    // In both runs one of the two empty fields stays silent.
    r.tick("GroupSnils/XMLTextNode", true);
    EXPECT_EQ(r.validate({"GroupSnils/SNILS", "GroupSnils/Address"}),
              QStringList{message("! Страховой номер индивидуального лицевого счета", "наличия", "снимите")});
    r.tick("GroupSnils/XMLTextNode", false);
    EXPECT_EQ(r.validate({"GroupSnils/SNILS", "GroupSnils/Document"}),
              QStringList{message("! Реквизиты документа", "отсутствия", "установите")});
    // The first generation of the schema knows none of these rules.
    Record old("GroupSnils06", 2);
    EXPECT_EQ(old.validate({"GroupSnils/SNILS", "GroupSnils/Document"}), QStringList{});

    Record map("InputData/Documents/Document06");
    // The scale becomes mandatory through the box of its own section. Only the first finding is
    // compared, so this test says nothing about others that might follow it.
    map.tick("InputData/Documents/Document/AdditionalMap/XMLTextNode", true);
    EXPECT_EQ(
        first(map.validate({"InputData/Documents/Document/AdditionalMap/Scale"})),
        u8("Ошибка: 1. Не заполнено обязательное поле \"! Масштаб соответствующего картографического произведения\" "
           "на вкладке \"Документ\". Данное поле является обязательным для заполнения в случае, если вносятся "
           "сведения о картографическом материале. При необходимости снимите галочку \"Дополнительная "
           "информация к картографическому материалу\"."));
}

TEST(RecordValidationFields, FilesNumbersAndLengths)
{
    // Each row gives only the end of the message, or an empty text when the value must pass. The
    // limits are tested from both sides: OGRN_RR takes exactly 13 characters, so 14 fail, yet it
    // may be left empty; SenderKod takes up to 12, so 13 fail.
    const struct {
        const char* kind;
        const char* id;
        const char* value;
        const char* finding; // after "Ошибка: 1. Некорректно заполнено " and the caption's place
    } cases[] = {
        {"InputData/Documents/Document", "InputData/Documents/Document/AppliedFilePDF/@Name", "plan.PDF", ""},
        {"InputData/Documents/Document", "InputData/Documents/Document/AppliedFilePDF/@Name", "plan.jpg",
         "Формат файла не соответствует утвержденному формату pdf"},
        {"InputData/Documents/Document06", "InputData/Documents/Document/AppliedFile/@Name", "акт.ZIP", ""},
        {"InputData/Documents/Document06", "InputData/Documents/Document/AppliedFile/@Name", "акт.doc",
         "Формат файла не соответствует утвержденным форматам pdf, xml или zip"},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/ReqКолМеж", "0", ""},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/ReqКолМеж", "12", ""},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/ReqКолМеж", "-5", ""},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/ReqКолМеж", "-0", "Введите целое число"},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/ReqКолМеж", "+5", "Введите целое число"},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/ReqКолМеж", "007", "Введите целое число"},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/ReqКолМеж", "12,5", "Введите целое число"},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/ReqКолМеж", "1 000", "Введите целое число"},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/Organization_RR/OGRN_RR", "10277001321950",
         "Количество символов в строке должно быть равно 13"},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/Organization_RR/OGRN_RR", "1027700132195", ""},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/Organization_RR/OGRN_RR", "", ""},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/SenderKod", "1234567890123",
         "Количество символов в строке должно быть не более 12"},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/SenderKod", "123456789012", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.value);
        Record r(c.kind);
        r.set(c.id, c.value);
        const QStringList lines = r.validate({c.id});
        // An empty finding means that there must be no lines at all. The loop then goes on to the
        // next case, as there is no message to take apart.
        if (!*c.finding) {
            EXPECT_EQ(lines, QStringList{});
            continue;
        }
        // ASSERT and not EXPECT, because the next checks index lines[0]. A failure here leaves the
        // whole test, so the remaining cases do not run.
        ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        // The start and the end are compared and the caption and tab between them are not, which
        // lets one table serve several fields. The quote at the beginning of the ending closes the
        // tab's name, so the finding must follow it directly.
        EXPECT_TRUE(lines[0].startsWith(u8("Ошибка: 1. Некорректно заполнено "))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith(u8("\". ") + u8(c.finding) + u'.')) << lines[0].toStdString();
    }
    Record r("Requests_GZK_Realty");
    // One case with its full message, to check the caption and tab names that the table above
    // leaves out.
    r.set("Requests_GZK_Realty/ReqКолМеж", "12 шт");
    EXPECT_EQ(r.validate({"Requests_GZK_Realty/ReqКолМеж"}),
              QStringList{u8("Ошибка: 1. Некорректно заполнено обязательное поле \"! Количество страниц\" на вкладке "
                             "\"Заявление\". Введите целое число.")});
}

TEST(RecordValidationFields, QuantitiesOfAppliedDocuments)
{
    const char* oq = "AppliedDocument/Quantity/Qua1:Original/@Quantity";
    const char* os = "AppliedDocument/Quantity/Qua1:Original/@QuantitySheet";
    const char* cq = "AppliedDocument/Quantity/Qua1:Copy/@Quantity";
    const char* cs = "AppliedDocument/Quantity/Qua1:Copy/@QuantitySheet";
    // Begins with the closing quote of the field's caption; the messages in the table leave that
    // quote open and append this text.
    const QString tab = u8("\" на вкладке \"Документ\".");
    // Originals and copies each form a pair of a count and a number of sheets. One complete pair
    // is enough. A half-filled pair is reported for its missing half alone, in place of the
    // general message for four empty fields: with three sheets of a copy and nothing else, only
    // the number of copies is missing. The cases about the applied file fill the original's pair
    // first so that the quantities stay silent.
    const struct {
        const char* name;
        std::initializer_list<std::pair<const char*, const char*>> values;
        bool disabled;
        QStringList lines;
    } cases[] = {
        {"all four empty",
         {},
         false,
         {u8("Ошибка: 1. Не заполнены обязательные поля \"Количество экземпляров подлинника\", \"Количество листов "
             "подлинника\" и/или \"Количество экземпляров копии\", \"Количество листов копии\" на вкладке "
             "\"Документ\". Если документ предоставляется не в электронном виде, то необходимо заполнить хотя бы одну "
             "из указанных пар полей.")}},
        {"all four empty and disabled", {}, true, {}},
        {"sheets of the copy without copies",
         {{cs, "3"}},
         false,
         {u8("Ошибка: 1. Не заполнено обязательное поле \"Количество экземпляров копии") + tab}},
        {"copies without their sheets",
         {{cq, "1"}},
         false,
         {u8("Ошибка: 1. Не заполнено обязательное поле \"Количество листов копии") + tab}},
        {"sheets of the original without originals",
         {{os, "2"}, {cq, "1"}, {cs, "2"}},
         false,
         {u8("Ошибка: 1. Не заполнено обязательное поле \"Количество экземпляров подлинника") + tab}},
        {"originals without their sheets",
         {{oq, "1"}},
         false,
         {u8("Ошибка: 1. Не заполнено обязательное поле \"Количество листов подлинника") + tab}},
        {"file without its kind",
         {{oq, "1"}, {os, "1"}, {"AppliedDocument/Doc4:AppliedFile/@Name", "a.pdf"}},
         false,
         {u8("Ошибка: 1. Не заполнено обязательное поле \"Вид приложенного файла") + tab}},
        {"kind without its file",
         {{oq, "1"}, {os, "1"}, {"AppliedDocument/Doc4:AppliedFile/@Kind", "Образ документа"}},
         false,
         {u8("Ошибка: 1. Не заполнено обязательное поле \"Приложенный файл") + tab}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Record r("AppliedDocument");
        // Values are set before any field is disabled. Kind, file and all four quantities are then
        // validated in every case, so the expected list also shows that a rule covering several
        // fields is reported once and not for each of them.
        for (const auto& [id, value] : c.values)
            r.set(id, value);
        if (c.disabled)
            for (const char* id : {oq, os, cq, cs})
                r.disable(id);
        EXPECT_EQ(r.validate({"AppliedDocument/Doc4:AppliedFile/@Kind", "AppliedDocument/Doc4:AppliedFile/@Name", oq,
                              os, cq, cs}),
                  c.lines);
    }

    Record request("Applied_Document");
    // The rule that at least one quantity is needed is seen here by validating the Copy_Sheet
    // field alone. It looks at the other quantities too: entering one original clears the finding
    // although Copy_Sheet itself is still empty.
    EXPECT_EQ(first(request.validate({"Applied_Document/Quantity/@Copy_Sheet"})),
              u8("Ошибка: 1. Некорректно заполнен подраздел \"! Количество представленных документов\" на вкладке "
                 "\"Документы\". Необходимо заполнить хотя бы одно из полей \"Количество документов\", \"Количество "
                 "листов\", \"Количество копий\" и/или \"Количество листов в копии\"."));
    request.set("Applied_Document/Quantity/@Copy", "-");
    request.set("Applied_Document/Quantity/@Original", "1");
    EXPECT_EQ(request.validate({"Applied_Document/Quantity/@Copy_Sheet"}), QStringList{});

    // The applied file of a document of the inspection act: a file needs its kind and a kind its file.
    const QString part =
        u8("Ошибка: 1. Некорректно заполнен подраздел \"Приложенный файл\" на вкладке \"Документ\". При "
           "заполнении поля ");
    // Only the file's name is validated, yet gaps in both directions are found, so the check of
    // this one field covers the pair. A dash as the kind counts as not filled. When both are empty
    // there is nothing to report.
    const struct {
        const char* kind;
        const char* file;
        QStringList lines;
    } files[] = {
        {"", "", {}},
        {"Образ документа", "скан.pdf", {}},
        {"-",
         "скан.pdf",
         {part
          + u8("\"! Путь к файлу с изображением\" необходимо заполнить поле \"! Вид файла по справочнику видов "
               "приложенных файлов\".")}},
        {"Образ документа",
         "",
         {part
          + u8("\"! Вид файла по справочнику видов приложенных файлов\" необходимо заполнить поле \"! Путь к "
               "файлу с изображением\".")}},
    };
    for (const auto& c : files) {
        SCOPED_TRACE(std::string(c.kind) + " / " + c.file);
        Record act("DocumentAct");
        act.set("Document/Doc1:AppliedFile/@Kind", c.kind);
        act.set("Document/Doc1:AppliedFile/@Name", c.file);
        EXPECT_EQ(act.validate({"Document/Doc1:AppliedFile/@Name"}), c.lines);
    }
}

TEST(RecordValidationFields, ListsRecommendationsAndStatementMarks)
{
    // The filter narrows the document codes that are recommended. A code outside them gives a
    // warning and not an error, and the same code passes without any finding in the record opened
    // with no filter.
    Record attorney("AttorneyDocument", 6, "008001");
    attorney.set("AttorneyDocument/Doc4:CodeDocument", "Свидетельство о государственной регистрации юридического лица");
    const QString recommendation =
        u8("Предупреждение: 1. Возможно, некорректно заполнено поле \"! Код документа\" на вкладке \"Доверенность\". "
           "Введенное значение не соответствует рекомендациям, указанным в Описании к XML-схеме. Выберите значение из "
           "списка.");
    EXPECT_EQ(attorney.validate({"AttorneyDocument/Doc4:CodeDocument"}), QStringList{recommendation});
    attorney.set("AttorneyDocument/Doc4:CodeDocument", "Паспорт гражданина СССР");
    EXPECT_EQ(attorney.validate({"AttorneyDocument/Doc4:CodeDocument"}), QStringList{});
    Record unfiltered("AttorneyDocument");
    unfiltered.set("AttorneyDocument/Doc4:CodeDocument",
                   "Свидетельство о государственной регистрации юридического лица");
    EXPECT_EQ(unfiltered.validate({"AttorneyDocument/Doc4:CodeDocument"}), QStringList{});

    const char* numberReg = "StatementGKN/Statement/AdditionalDocument/NumberRegFolder";
    const char* flat = "StatementGKN/Statement/StatementGKU/GKUIS/Flat";
    const char* delivery = "StatementGKN/Statement/StatementGKU/Delivery/XMLTextNode";
    const char* nameOku = "StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/NameOKU";
    const char* addressMfc = "StatementGKN/Statement/StatementGKU/Delivery/OKUMFC/AddressMFC";
    const char* email = "StatementGKN/Statement/StatementGKU/Delivery/LinkEmail";
    // Validating the statement's type, and then the way of delivery, marks further fields as
    // mandatory. Types and deliveries may be given by caption or by code: "Учет изменений" and "4"
    // both mark the flat and the delivery. Delivery at a multifunctional centre adds the centre's
    // name and address, "LinkEmail" adds the e-mail, and the web service adds nothing.
    const struct {
        const char* type;
        const char* delivery;
        bool deliveryEnabled;
        std::initializer_list<const char*> marked;
    } cases[] = {
        {"Постановка на учет", "", true, {delivery}},
        {"Учет изменений", "", true, {flat, delivery}},
        {"4", "", true, {flat, delivery}},
        {"Представление дополнительных документов", "", true, {numberReg}},
        {"1",
         "В виде документа на бумажном носителе в многофункциональном центре",
         true,
         {delivery, nameOku, addressMfc}},
        {"1", "В виде документа на бумажном носителе в многофункциональном центре", false, {delivery}},
        {"1", "Посредством отправления электронного документа с использованием веб-сервисов", true, {delivery}},
        {"1", "LinkEmail", true, {delivery, email}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / " + c.delivery);
        Record r("StatementGKN");
        // Clears the marks of the fields under test, so that whatever is found afterwards was set
        // by this validation and not left from building the record.
        for (const char* id : {numberReg, flat, delivery, nameOku, addressMfc, email})
            r.record->sXMLOM()[r.row(id)].clear();
        r.set("StatementGKN/Type", c.type);
        r.set(delivery, c.delivery);
        // A disabled delivery field keeps the mark that the type gives it, but its value marks
        // nothing more: the centre's name and address stay unmarked.
        if (!c.deliveryEnabled)
            r.disable(delivery);
        // The delivery field is validated only when it has a value. The type may just have made it
        // mandatory, and an empty one would then add a finding to a run that expects none. The
        // type has to come first, as it does in field order.
        EXPECT_EQ(*c.delivery ? r.validate({"StatementGKN/Type", delivery}) : r.validate({"StatementGKN/Type"}),
                  QStringList{});
        // All six fields are compared, so an unwanted mark fails as well as a missing one.
        // std::find compares the pointers and not the characters: the lists in the table must use
        // these same constants, as an identifier typed out again might not be found.
        for (const char* id : {numberReg, flat, delivery, nameOku, addressMfc, email})
            EXPECT_EQ(r.marked(id), std::find(c.marked.begin(), c.marked.end(), id) != c.marked.end()) << id;
    }

    // A mark takes effect when its field comes later in the same walk.
    Record r("StatementGKN");
    r.record->sXMLOM()[r.row(numberReg)].clear();
    // Type "3" marks the number of the main statement as mandatory, and that field, still empty,
    // is validated next in the same call and reported. In the opposite order the mark would come
    // too late for it.
    r.set("StatementGKN/Type", "3");
    EXPECT_EQ(r.validate({"StatementGKN/Type", numberReg}),
              QStringList{u8("Ошибка: 1. Не заполнено обязательное поле \"Номер основного заявления, к которому "
                             "дополнительно подаются документы\" на вкладке \"Заявление\".")});
    // A caption outside the list is an error here, unlike the unrecommended document code above,
    // which only gave a warning.
    r.set("StatementGKN/Type", "Снятие с учета");
    EXPECT_EQ(r.validate({"StatementGKN/Type"}),
              QStringList{u8("Ошибка: 1. Некорректно заполнено поле \"! Вид заявления\" на вкладке \"Заявление\". "
                             "Введенное значение не соответствует ни одному из списка. Выберите значение из списка.")});
}

TEST(RecordValidationFields, DatesOkatoAndNestedRecords)
{
    Record document("Document");
    // Both the day-first and the year-first spelling are accepted, and an empty date is not
    // reported by the format rule.
    for (const char* date : {"01.02.2010", "2010-02-01", ""}) {
        document.set("Document/Date", date);
        EXPECT_EQ(document.validate({"Document/Date"}), QStringList{}) << date;
    }
    // One text lacks its second dot; the other has the right shape but names a day that February
    // does not have. Both give the same message.
    for (const char* date : {"01.022010", "31.02.2010"}) {
        document.set("Document/Date", date);
        EXPECT_EQ(document.validate({"Document/Date"}),
                  QStringList{u8("Ошибка: 1. Некорректно заполнено поле \"Дата выдачи документа\" на вкладке "
                                 "\"Документ\". Введенное значение не соответствует формату даты \"ДД.ММ.ГГГГ\".")})
            << date;
    }

    NestedEditorParameters p;
    p.sRVers = u8("Настройки");
    p.formname = u8("Настройки");
    // The settings are opened as a record of their own kind with this flag on, which is why the
    // constructor taking the full parameters is used.
    p.rejim = true;
    Record settings(std::move(p));
    const QString okato = u8("Ошибка: 1. Некорректно заполнено поле \"! ОКАТО\" на вкладке \"Отправка\". Введенное "
                             "значение содержит символы, отличные от цифр.");
    // Naming std::pair lets each literal decay to const char*, so the three elements have one type
    // although the literals differ in length; the loop's list needs that. The empty code passes,
    // in line with HasNonDigits finding nothing in an empty text.
    for (const auto& [value, lines] :
         {std::pair{"45 000", QStringList{okato}}, std::pair{"45000", QStringList{}}, std::pair{"", QStringList{}}}) {
        settings.set("МПОКАТОПакет", value);
        EXPECT_EQ(settings.validate({"МПОКАТОПакет"}), lines) << value;
    }

    // What counts is whether the text is a record with the root that its field expects. Plain
    // words fail, and an Address is refused where a Location belongs but accepted in
    // GroupSnils/Address. The last case shows that an <ENTER> inside the text, though never
    // closed, does not spoil the structure.
    const struct {
        const char* kind;
        const char* id;
        const char* text;
        bool sound;
    } nested[] = {
        {"Declarant03", "Declarant/GKN1:Person/Person2:Document",
         "<Person2:Document><Doc1:Name>Паспорт</Doc1:Name></Person2:Document>", true},
        {"Declarant03", "Declarant/GKN1:Person/Person2:Document", "Паспорт 4510 123456", false},
        {"Declarant03", "Declarant/GKN1:Person/Person2:Location",
         "<Person2:Location><adrInp4:Note>г. Омск</adrInp4:Note></Person2:Location>", true},
        {"Declarant03", "Declarant/GKN1:Person/Person2:Location", "<Address><Note>г. Омск</Note></Address>", false},
        {"GroupSnils06", "GroupSnils/Address", "<Address><Note>г. Омск<ENTER>ул. Ленина</Note></Address>", true},
    };
    for (const auto& c : nested) {
        SCOPED_TRACE(c.text);
        Record r(c.kind);
        r.set(c.id, c.text);
        const QStringList lines = r.validate({c.id});
        // Counts only the findings about structure, by a part of their text. The record is
        // otherwise almost empty, and a finding of another kind on the same field would not matter
        // to this test.
        EXPECT_EQ(
            lines.filter(u8("Нарушена структура поля. Нажмите кнопку \"Заполнить\" и введите данные заново.")).size(),
            c.sound ? 0 : 1)
            << lines.join(u'\n').toStdString();
    }
}

TEST(RecordValidationFields, SnilsInnOgrnAndEmail)
{
    // The insurance number follows a different rule in each kind: Declarant wants the dashed form
    // and refuses eleven bare digits, while Agent wants the bare digits. Left empty in Agent, it
    // gives a warning and not an error. The OGRN cases separate a wrong first digit, in a number
    // of full length, from a number of twelve digits.
    const struct {
        const char* kind;
        const char* id;
        const char* value;
        const char* line;
    } cases[] = {
        {"Declarant", "Declarant/Person/SNILS", "123-456-789 01", ""},
        {"Declarant", "Declarant/Person/SNILS", "12345678901",
         "Ошибка: 1. Некорректно заполнено поле \"Страховой номер индивидуального лицевого счета\" на вкладке "
         "\"Заявитель\". Значение не соответствует формату \"NNN-NNN-NNN NN\"."},
        {"Agent", "Agent/Person2:SNILS", "12345678901", ""},
        {"Agent", "Agent/Person2:SNILS", "123-456-789",
         "Ошибка: 1. Некорректно заполнено обязательное поле \"Страховой номер индивидуального лицевого счета\" на "
         "вкладке \"Представитель\". Введите 11 цифр без разделителей."},
        {"Agent", "Agent/Person2:SNILS", "",
         "Предупреждение: 1. Возможно, некорректно заполнено поле \"Страховой номер индивидуального лицевого счета\" "
         "на вкладке \"Представитель\". Рекомендуется не оставлять данное поле пустым."},
        {"Declarant03", "Declarant/GKN1:Organization/Org2:CodeOGRN", "3027700132195",
         "Ошибка: 1. Некорректно заполнено поле \"! Код ОГРН\" на вкладке \"Заявитель\". Номер должен начинаться с "
         "цифры 1, 2 или 5."},
        {"Declarant03", "Declarant/GKN1:Organization/Org2:CodeOGRN", "102770013219",
         "Ошибка: 1. Некорректно заполнено поле \"! Код ОГРН\" на вкладке \"Заявитель\". Введите 13 цифр без "
         "разделителей."},
        {"Declarant03", "Declarant/GKN1:Organization/Org2:INN", "1234567890", ""},
        {"Declarant03", "Declarant/GKN1:Organization/Org2:Email", "info@example.ru", ""},
        {"Declarant03", "Declarant/GKN1:Organization/Org2:Email", "info@example",
         "Ошибка: 1. Некорректно заполнено поле \"Адрес электронной почты\" на вкладке \"Заявитель\". Введите адрес "
         "электронной почты в формате \"имя@домен.зона\" (например, info@example.ru)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.value);
        Record r(c.kind);
        r.set(c.id, c.value);
        // A case with an empty line expects no finding; otherwise the whole text is compared,
        // number and severity included.
        EXPECT_EQ(r.validate({c.id}), *c.line ? QStringList{u8(c.line)} : QStringList{});
    }
}

TEST(RecordValidationFields, FindingsNumberedFromOneInEachSeverity)
{
    Record r("Agent");
    r.set("Agent/Person2:Email", "info@");
    // The same empty field is validated before and after a wrong e-mail. The lines stay in the
    // order of validation, while each severity counts for itself: the second warning is number 2
    // although an error stands between the two.
    const QStringList lines = r.validate({"Agent/Person2:SNILS", "Agent/Person2:Email", "Agent/Person2:SNILS"});
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(u8("Предупреждение: 1. ")));
    EXPECT_TRUE(lines[1].startsWith(u8("Ошибка: 1. ")));
    EXPECT_TRUE(lines[2].startsWith(u8("Предупреждение: 2. ")));
    // The counters are read after the run has ended and agree with the numbers in the text: one
    // error and two warnings.
    EXPECT_EQ(frame::ProtocolCounters(frame::ProtocolKind::Saving).errors, 1);
    EXPECT_EQ(frame::ProtocolCounters(frame::ProtocolKind::Saving).warnings, 2);
    // A later copy of a tab is named with its number.
    EXPECT_EQ(protocolTabCaption(*r.record, r.row("Agent/Person2:SNILS")), u8("Представитель"));
    // A row number 1000 higher refers to the second copy of the same tab, so the caption gets
    // "(2)"; the first copy has no number.
    EXPECT_EQ(protocolTabCaption(*r.record, 1000 + r.row("Agent/Person2:SNILS")), u8("Представитель(2)"));
}

} // namespace
} // namespace kvx::nested_editor::records::validation_test
