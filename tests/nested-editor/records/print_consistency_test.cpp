// The printed-document fields of a record opened from a table row against its electronic
// fields, on the built-in tables.

#include "nested-editor/records/print_consistency.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/protocol.h"
#include "nested-editor/nested_record.h"
#include "platform/files.h"
#include "support/test_env.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <memory>

namespace kvx::nested_editor::records::print_test {
namespace {

// Checks the warnings given when the printed text in row 1 of a record disagrees with its
// electronic fields. CustomerSnils and SourceDocuments set up the two ways of opening such a
// record: from a row of another nested record, and from a table row of the main window. A test
// types both sides, and consistencyWarnings starts a new protocol, runs the check and reads the
// lines back from the protocol file. Rows and sections are therefore tested through the text a
// user would see.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// The protocol has to be started before the check, so that the warnings of an earlier case are
// gone and numbering begins at 1 again.
QStringList consistencyWarnings(NestedRecord& record, const QString& tab, bool electronicData = true)
{
    frame::ProtocolKind kind = frame::ProtocolKind::Derived;
    frame::WriteProtocol(true, {}, 0, 0, false, u8("Запись"), false, true, false, -1, kind);
    // This global supplies the section name quoted in the warning, so the tab passed in must match
    // the expected text. It stays set after the call.
    frame::CurrentSectionCaption = tab;
    CheckPrintConsistency(record, electronicData);
    // The first three lines belong to the start of the protocol and are cut off. A file that
    // cannot be read gives an empty list, which looks the same as no warnings.
    return platform::Files()
        .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::Saving))
        .value_or(QStringList{})
        .mid(3);
}

// The kinds must be defined before the empty rows are built from them. A true result from
// DefineRecordKinds means that the record is not to be opened, hence the expectation of false.
std::unique_ptr<NestedRecord> opened(NestedEditorParameters p)
{
    auto record = std::make_unique<NestedRecord>(std::move(p));
    EXPECT_FALSE(record->DefineRecordKinds());
    record->buildEmptyRecord();
    return record;
}

// The row check keeps a wrong id from writing to row -1. A failed ASSERT leaves just this helper:
// the test is marked as failed, but its caller goes on.
void set(NestedRecord& record, const char* id, const char* text)
{
    const int row = record.НомерЗакладки(u8(id));
    ASSERT_GE(row, 0) << id;
    record.Элемент(row).setText(u8(text));
}

// A customer's identifying details opened from row 1 of the persons of a customers record.
struct CustomerSnils {
    // Declared before snils so that it is destroyed after it, since the inner record holds a raw
    // pointer to this one.
    std::unique_ptr<NestedRecord> customers;
    std::unique_ptr<NestedRecord> snils;

    CustomerSnils()
    {
        NestedEditorParameters c;
        c.sRVers = u8("Clients2017");
        c.formname = u8("Заказчики");
        customers = opened(std::move(c));
        NestedEditorParameters p;
        p.sRVers = u8("GroupSnils06");
        p.formname = u8("Идентифицирующие сведения");
        p.parentRecord = customers.get();
        p.qMain = customers->НомерЗакладки(u8("Clients/Person"));
        // A table row has no separate display field, so both codes name the table and rowMain
        // picks the row.
        p.kMain = p.qMain;
        p.rowMain = 1;
        snils = opened(std::move(p));
    }
};

// The number 1 and the section "Описание" are part of the expected text, so this fits only the
// first warning of a protocol whose caption is that section.
const QString SnilsWarning =
    u8("Предупреждение: 1. Возможно, некорректно заполнено поле \"! Идентифицирующие сведения\" в разделе "
       "\"Описание\". Значение реквизита печатного документа \"! Идентифицирующие сведения\" отличается от "
       "сведений, внесенных в поле электронного документа \"! Страховой номер индивидуального лицевого счета\". "
       "Сведения о СНИЛС для печатного и электронного документов должны совпадать.");
const QString AddressDocumentWarning =
    u8("Предупреждение: 1. Возможно, некорректно заполнено поле \"! Идентифицирующие сведения\" в разделе "
       "\"Описание\". Значение реквизита печатного документа \"! Идентифицирующие сведения\" отличается от "
       "сведений, внесенных в поля электронного документа \"! Адрес\" и \"! Реквизиты документа\". Сведения об "
       "адресе и документе заказчика для печатного и электронного документов должны совпадать.");

// The printed text is compared by content and not by layout. For a SNILS, "112-233-445 95" equals
// "11223344595", and the word before the number is ignored. Address and document may come in
// either order with other separators and spaces, but letter case counts: "омск" does not match
// "Омск".
TEST(PrintConsistency, CustomerSnilsAgainstItsPrintedText)
{
    const struct {
        const char* printed;
        bool snilsKnown;
        const char* snils;
        const char* address;
        const char* document;
        QStringList lines;
    } cases[] = {
        {"СНИЛС 123-456-789 01", true, "123-456-789 01", "", "", {}},
        {"СНИЛС 123-456-789 02", true, "123-456-789 01", "", "", {SnilsWarning}},
        // The same number written with or without its separators.
        {"112-233-445 95", true, "11223344595", "", "", {}},
        {"СНИЛС 11223344595", true, "112-233-445 95", "", "", {}},
        {"112-233-445 96", true, "11223344595", "", "", {SnilsWarning}},
        {"", true, "123-456-789 01", "", "", {SnilsWarning}},
        {"Омск; паспорт 4510", false, "", "Омск", "паспорт 4510", {}},
        {"паспорт 4510,  Омск\r\n", false, "", "Омск", "паспорт 4510", {}},
        {"Омск", false, "", "Омск", "паспорт 4510", {AddressDocumentWarning}},
        {"омск; паспорт 4510", false, "", "Омск", "паспорт 4510", {AddressDocumentWarning}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        // This local hides the function opened() inside the loop. A new pair of records for each
        // case keeps typed values from carrying over.
        CustomerSnils opened;
        NestedRecord& r = *opened.snils;
        // The tests write to row 1 by number, so this makes sure that the printed field really
        // stands there.
        ASSERT_EQ(r.sIM().value(1), u8("NotXML_NotXML_Clients/Person/GroupSnils/XMLText"));
        r.Элемент(1).setText(u8(c.printed));
        // The flag chooses the comparison: ticked, the printed text is held against the SNILS;
        // unticked, against address and document together. This is why the unticked cases leave
        // the SNILS empty.
        r.Элемент(r.НомерЗакладки(u8("GroupSnils/XMLTextNode"))).setChecked(c.snilsKnown);
        set(r, "GroupSnils/SNILS", c.snils);
        set(r, "GroupSnils/Address/XMLText", c.address);
        set(r, "GroupSnils/Document/XMLText", c.document);
        EXPECT_EQ(consistencyWarnings(r, u8("Описание")), c.lines);
    }

    // Without electronic data the save runs no check.
    CustomerSnils empty;
    empty.snils->Элемент(1).setText(u8("СНИЛС 123-456-789 02"));
    EXPECT_EQ(consistencyWarnings(*empty.snils, u8("Описание"), false), QStringList{});
}

// The main window's document of schema version 06, its source documents held as records.
struct SourceDocuments {
    // Declared first so that it outlives the document built from it.
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> main;

    SourceDocuments()
    {
        // The order matters: the tables are loaded, then fitted to schema version 6, and only then
        // is a document made from them.
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(6);
        main = std::make_unique<document::Document>(defs);
        main->unload();
        main->buildCopies();
    }
    // With no parent editor the record counts as opened from the main window, which is the case
    // that gets checked. The record refers to main by a raw pointer, so it must not outlive this
    // object.
    std::unique_ptr<NestedRecord> open(NestedRecord* parentEditor = nullptr)
    {
        NestedEditorParameters p;
        p.sRVers = u8("InputData/Documents/Document06");
        p.formname = u8("Исходный документ");
        p.parentDocument = main.get();
        p.parentRecord = parentEditor;
        p.qMain = defs.НомерЗакладки(u8("ИДДокументы"));
        p.kMain = p.qMain;
        p.rowMain = 1;
        return opened(std::move(p));
    }
};

TEST(PrintConsistency, SourceDocumentNameOpenedFromTheMainWindow)
{
    const QString warning =
        u8("Предупреждение: 1. Возможно, некорректно заполнено поле \"! Наименование документа\" в разделе "
           "\"Документ\". Значение реквизита печатного документа \"! Наименование документа\" отличается от "
           "сведений, внесенных в поле электронного документа \"Наименование документа\". Сведения о наименовании для "
           "печатного и электронного документов должны совпадать.");
    // Extra spaces and a line end at the close do not count, and "--" matches "-". A different
    // letter case or a different word gives the warning.
    const struct {
        const char* printed;
        const char* electronic;
        QStringList lines;
    } cases[] = {
        {"Технический паспорт", "Технический паспорт", {}},
        {"Технический  паспорт\r\n", "Технический паспорт", {}},
        {"--", "-", {}},
        {"Технический Паспорт", "Технический паспорт", {warning}},
        {"Технический паспорт", "Кадастровый паспорт", {warning}},
    };
    SourceDocuments sources;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        auto record = sources.open();
        ASSERT_EQ(record->sIM().value(1), u8("NotXML_ИДокНаим"));
        record->Элемент(1).setText(u8(c.printed));
        set(*record, "InputData/Documents/Document/Name", c.electronic);
        EXPECT_EQ(consistencyWarnings(*record, u8("Документ")), c.lines);
    }

    // Opened from another nested editor: no check.
    CustomerSnils other;
    // Uses the mismatch that gave a warning in the last case above. The parent editor is the one
    // thing that differs, so it must be what stops the check.
    auto nested = sources.open(other.customers.get());
    nested->Элемент(1).setText(u8("Технический паспорт"));
    set(*nested, "InputData/Documents/Document/Name", "Кадастровый паспорт");
    EXPECT_EQ(consistencyWarnings(*nested, u8("Документ")), QStringList{});
}

// Calls the check twice within one protocol, which consistencyWarnings cannot do because it starts
// a new one each time. The same mismatch is then reported again under the next number.
TEST(PrintConsistency, TwoWarningsNumberedInTurn)
{
    CustomerSnils opened;
    NestedRecord& r = *opened.snils;
    r.Элемент(1).setText(u8("СНИЛС 123-456-789 02"));
    r.Элемент(r.НомерЗакладки(u8("GroupSnils/XMLTextNode"))).setChecked(true);
    set(r, "GroupSnils/SNILS", "123-456-789 01");
    frame::ProtocolKind kind = frame::ProtocolKind::Derived;
    frame::WriteProtocol(true, {}, 0, 0, false, u8("Запись"), false, true, false, -1, kind);
    frame::CurrentSectionCaption = u8("Описание");
    CheckPrintConsistency(r, true);
    CheckPrintConsistency(r, true);
    const QStringList lines = platform::Files()
                                  .readTextLines(frame::ProtocolFilePath(frame::ProtocolKind::Saving))
                                  .value_or(QStringList{})
                                  .mid(3);
    // Must stop the test here if it fails, since the lines below read entries 0 and 1.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(u8("Предупреждение: 1. ")));
    EXPECT_TRUE(lines[1].startsWith(u8("Предупреждение: 2. ")));
}

} // namespace
} // namespace kvx::nested_editor::records::print_test
