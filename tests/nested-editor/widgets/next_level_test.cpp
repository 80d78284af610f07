// The next nesting level of a nested window over the built-in records, the deeper window and
// the address dialog scripted: the parameters a record field and a record cell open with, each
// address kind's mode, input and what comes back, the copy of a chosen details entry, and the
// field buttons by kind and browse code.
#include "../record_fixture.h"
#include "address/address_dialog_request.h"
#include "editor/fields/cell_editing.h"
#include "editor/fields/field_actions.h"
#include "frame/dialog_state.h"
#include "frame/names.h"
#include "frame/personal_key_choice.h"
#include "frame/user_paths.h"
#include "nested-editor/editing/services.h"
#include "nested-editor/editing/widgets/record_commands.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/records/record_save.h"
#include "nested-editor/widgets/frm_md_multi.h"
#include "nested_window.h"
#include "platform/files.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "support/crypto_files.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace kvx;
using address::AddressDialogRequest;
using address::AddressDialogResult;
using nested_editor::frmMDMulti;
using nested_editor::NestedEditorOutcome;
using nested_editor::NestedEditorParameters;

namespace {

// Checks what a nested window asks of the deeper window and the address dialog, and what it does
// with the reply, without showing either. The fixture opens a real window over record tables and
// then replaces its two opening services with recorders, which store the request and return a
// prepared reply. A test calls the edit command or a field's button action directly, then compares
// the stored request and the text written back. `open` has to come first in each test, since it
// creates the window and registers the services. The recorded requests pile up across openings,
// and the document source list and DialogMode are shared beyond the window, so tests clear or
// reset them.
QString S(const char* s)
{
    return QString::fromUtf8(s);
}

QString touch(const QString& folder, const QString& name)
{
    // The folder is created first, as opening a file for writing does not create it. One byte is
    // enough, because the tests only need the file to exist; it is closed when `f` goes out of
    // scope.
    QDir().mkpath(folder);
    const QString path = platform::Files::join(folder, name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
    return path;
}

} // namespace

// The lists record what the window asked for, while `outcome`, `answer` and `focus` are what it
// gets back. Tests set those three between calls to play a different user.
struct NestedNextLevel : testing::Test {
    test::MainDocument main;
    std::unique_ptr<frmMDMulti> w;
    std::vector<NestedEditorParameters> opened;
    NestedEditorOutcome outcome{true, true};
    std::vector<AddressDialogRequest> requests;
    // Empty stands for a cancelled dialog, which is also how each test starts.
    std::optional<AddressDialogResult> answer;
    // What the window is told is the active control. Null means that no cell editor has the focus.
    QObject* focus = nullptr;

    void open(const char* kind, const char* filter = "",
              const nested_editor::RecordTables& tables = nested_editor::builtInRecordTables())
    {
        // The old window goes before its services are replaced, and the new services are
        // registered before the next window is built.
        w.reset();
        nested_editor::services() = {};
        nested_editor::editing::registerServices();
        test::prompts().clear();
        NestedEditorParameters p = test::recordParameters(kind, "Окно", main.doc.get());
        p.filtrDoc = S(filter);
        ASSERT_TRUE(test::openShown(w, p, tables, QSize(900, 900)));
        // The recorders are put on this window's own services once it is shown, so a window opened
        // later needs them set again; calling `open` does that.
        editor::fields::CellEditingServices& s = w->cellEditing().services();
        s.nestedEditor = [this](const NestedEditorParameters& p) {
            opened.push_back(p);
            return outcome;
        };
        s.addressDialog = [this](const AddressDialogRequest& r) {
            requests.push_back(r);
            return answer;
        };
        s.activeControl = [this] { return focus; };
    }
    void TearDown() override
    {
        if (w)
            w->record().setNoSaveM(false);
        w.reset();
        nested_editor::services() = {};
        // DialogMode outlives the window, and an entry chosen by one test would otherwise still be
        // chosen in the next.
        frame::DialogMode() = 0;
    }
    int code(const char* id) const { return document::elementCode(1, w->record().НомерЗакладки(S(id))); }
    QString text(const char* id) const { return w->Элемент(code(id)).text(); }
    // The field that shows the text of a record field.
    int textCode(const char* id) const
    {
        // A text field names its record field in idCSM, while the record field's own idCSM names
        // the kind it opens. The search therefore starts at the row after the record field and
        // takes the first match.
        const int row = w->record().НомерЗакладки(S(id));
        for (int j = row + 1; j < int(w->record().idCSM().size()); ++j)
            if (w->record().idCSM()[j] == S(id))
                return document::elementCode(1, j);
        // Reached when no later field names this one; tests that need the text field check for a
        // code of at least 0.
        return -1;
    }
    QString tab() const { return w->TS1()->tabText(w->TS1()->currentIndex()); }
    document::FlexGrid& grid(const char* id) const { return *w->Элемент(code(id)).grid(); }
    // The cell editor placed over a cell, and focused.
    void enter(const char* id, int r, int c)
    {
        document::FlexGrid& g = grid(id);
        // The grid may still be too short for the wanted row, so it is lengthened just enough to
        // hold it.
        if (g.rows() <= r)
            g.setRows(r + 1);
        g.setRow(r);
        // Another column is chosen first, so that setting the wanted one is a real change even if
        // it was already current. For column 4 the steps are 1, then 4; for column 1 they are 2,
        // then 1.
        g.setCol(c == 1 ? 2 : 1);
        g.setCol(c);
        // From here on the window is told that the cell editor is the active control, which makes
        // the edit command act on the cell.
        focus = w->txtEdit();
    }
    int column(const char* table, const char* columnId) const
    {
        return w->record().definitions().НомерГрафы(S(table), S(columnId));
    }
};

TEST_F(NestedNextLevel, ARecordCellOpensTheDeeperWindowTitledByItsRow)
{
    open("Clients2017", "008");
    const char* const person = "Clients/Person";
    const int identity = column(person, "NotXML_Clients/Person/GroupSnils/XMLText");
    // The scenario test clicks this cell by its number, 4, so a change in the table's columns
    // shows up here.
    ASSERT_EQ(identity, 4);
    enter(person, 2, identity);
    ASSERT_EQ(w->record().FGIndexM, code(person));
    // False asks for an ordinary edit; true would copy a chosen details entry into the target.
    nested_editor::editing::Редактирование(w->record(), false);
    ASSERT_EQ(opened.size(), 1u);
    const NestedEditorParameters& p = opened[0];
    EXPECT_EQ(p.sRVers, "GroupSnils06");
    // The title is put together from the current tab, the table's caption, the row number and the
    // column's caption.
    EXPECT_EQ(p.formname,
              tab() + S(" - Сведения о заказчиках - физических лицах - строка 2 - ! Идентифицирующие сведения"));
    // For a cell, qMain is the table's field row, kMain its full code and rowMain the grid row.
    // For a record field they are the record field's code, the text field's code and -1.
    EXPECT_EQ(p.qMain, document::fieldRowOf(code(person)));
    EXPECT_EQ(p.kMain, code(person));
    EXPECT_EQ(p.rowMain, 2);
    // The filter this window was opened with is passed on to the deeper one.
    EXPECT_EQ(p.filtrDoc, "008");
    EXPECT_EQ(p.isOwner, "Окно");
    EXPECT_FALSE(p.rejim);
    EXPECT_FALSE(p.itsCopy);
    EXPECT_TRUE(w->txtEdit()->isHidden());
    EXPECT_TRUE(test::prompts().texts().isEmpty());

    // Without a cell editor the record's first field is no such table: refused.
    focus = nullptr;
    test::prompts().answer(platform::Answer::Ok);
    nested_editor::editing::Редактирование(w->record(), false);
    EXPECT_EQ(opened.size(), 1u);
    ASSERT_EQ(test::prompts().texts(),
              QStringList{S("Извините, но для данного показателя редактирование не предусмотрено.")});
    EXPECT_EQ(test::prompts().shown().back().icon, platform::MessageIcon::Information);
}

TEST_F(NestedNextLevel, AnAddressCellGoesThroughTheDialogInModeOne)
{
    open("Clients2017");
    const char* const organisation = "Clients/Organization";
    const int shownCol = column(organisation, "NotXML_Clients/Organization/Location/XMLTextAddr");
    const int xmlCol = column(organisation, "Clients/Organization/Location");
    ASSERT_GT(shownCol, 0);
    ASSERT_GT(xmlCol, 0);
    document::FlexGrid& g = grid(organisation);
    g.setRows(2);
    // The stored XML carries an <ENTER> mark, to show that it is dropped from the dialog's input
    // while the cell keeps it until a new address is accepted.
    g.setTextMatrix(1, xmlCol, S("<Address a=\"1\"><ENTER><Region>65</Region></Address>"));
    g.setTextMatrix(1, shownCol, S("Сахалинская обл"));
    enter(organisation, 1, shownCol);

    // Cancelled: nothing changes.
    nested_editor::editing::Редактирование(w->record(), false);
    // `answer` is still empty, so this first call plays a cancelled dialog.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, 1);
    EXPECT_EQ(requests[0].input, "<Address a=\"1\"><Region>65</Region></Address>");
    // An address opened from a cell gives no owner caption; one opened from a field gives the
    // window's.
    EXPECT_EQ(requests[0].ownerCaption, "");
    EXPECT_EQ(g.textMatrix(1, xmlCol), "<Address a=\"1\"><ENTER><Region>65</Region></Address>");
    EXPECT_TRUE(opened.empty());

    answer = AddressDialogResult{S("<Address a=\"1\"><Region>77</Region></Address>"), S("Москва г, ул Мира, , ")};
    nested_editor::editing::Редактирование(w->record(), false);
    // The dialog returns an Address root, and the cell gets it as Location, the last part of its
    // column's id, with the attribute kept.
    EXPECT_EQ(g.textMatrix(1, xmlCol), "<Location a=\"1\"><Region>77</Region></Location>");
    // Only the last comma and space are cut: "Москва г, ул Мира, , " becomes "Москва г, ул Мира,
    // ".
    EXPECT_EQ(g.textMatrix(1, shownCol), "Москва г, ул Мира, ");
    EXPECT_TRUE(test::prompts().texts().isEmpty());
}

TEST_F(NestedNextLevel, ARecordFieldOpensItsKindWithTheFieldsFilter)
{
    open("Declarant03");
    const char* const document = "Declarant/GKN1:Person/Person2:Document";
    nested_editor::editing::FieldButtonAction(w->record(), code(document));
    ASSERT_EQ(opened.size(), 1u);
    const NestedEditorParameters& p = opened[0];
    EXPECT_EQ(p.sRVers, "DocumentD03");
    EXPECT_EQ(p.formname, tab() + S(" - ! Документ, удостоверяющий личность"));
    EXPECT_EQ(p.qMain, code(document));
    EXPECT_EQ(p.kMain, textCode(document));
    EXPECT_EQ(p.rowMain, -1);
    // The window was opened without a filter, so this one comes from the field itself.
    EXPECT_EQ(p.filtrDoc, "008001");
    EXPECT_EQ(p.flatFieldSet, nested_editor::FlatChangeFieldSet);
    // Both target codes are back at -1 after the action, so a later edit does not take this field
    // for its target.
    EXPECT_EQ(w->cellEditing().EditedRecordCode, -1);
    EXPECT_EQ(w->cellEditing().EditedDisplayCode, -1);
}

TEST_F(NestedNextLevel, EachAddressKindOpensTheDialogInItsMode)
{
    // Each case follows one address through the field: `stored` is put in, `input` must reach the
    // dialog, `result` comes back and `written` must end up in the field. The prefixed kinds lose
    // their prefix on the way in and regain it on the way out, even when the field was empty, as
    // for Agent. The Declarant kind sends no XML but values parted by apostrophes, here with just
    // the postal code 693000 filled in.
    const struct Case {
        const char* kind;
        const char* id;
        const char* stored;
        int mode;
        const char* input;
        const char* result;
        const char* written;
    } cases[] = {
        {"Declarant03", "Declarant/GKN1:Organization/Org2:Location",
         "<Org2:Location><adrInp4:Region>65</adrInp4:Region></Org2:Location>", 3,
         "<Location><adrInp4:Region>65</adrInp4:Region></Location>",
         "<Location><adrInp4:Region>77</adrInp4:Region></Location>",
         "<Org2:Location><adrInp4:Region>77</adrInp4:Region></Org2:Location>"},
        {"Agent", "Agent/Person2:Location", "", 3, "", "<Location><adrInp4:Region>77</adrInp4:Region></Location>",
         "<Person2:Location><adrInp4:Region>77</adrInp4:Region></Person2:Location>"},
        {"GroupSnils", "GroupSnils/Address", "<Address><Region>65</Region></Address>", 1,
         "<Address><Region>65</Region></Address>", "<Address><Region>77</Region></Address>",
         "<Address><Region>77</Region></Address>"},
        {"GroupSnils06", "GroupSnils/Address", "<Address><Region>65</Region></Address>", 6,
         "<Address><Region>65</Region></Address>", "<Address><Region>77</Region></Address>",
         "<Address><Region>77</Region></Address>"},
        {"Declarant", "Declarant/Person/Location", "<Location><Postal_Code>693000</Postal_Code></Location>", 0,
         "''693000'''''''''''''", "<Location><Region>77</Region></Location>",
         "<Location><Region>77</Region></Location>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        open(c.kind);
        // Opening a window does not empty this list, so the requests of the case before are
        // dropped here.
        requests.clear();
        ASSERT_GE(textCode(c.id), 0);
        w->Элемент(code(c.id)).setText(S(c.stored));
        // An older readable text is put in, so that a cancelled dialog that touched the text field
        // would be noticed.
        w->Элемент(textCode(c.id)).setText(S("прежний"));
        // The case before left its result here, and without this reset the first call would save
        // instead of cancel.
        answer.reset();
        nested_editor::editing::FieldButtonAction(w->record(), code(c.id));
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].mode, c.mode);
        EXPECT_EQ(requests[0].input, S(c.input));
        EXPECT_EQ(requests[0].ownerCaption, "Окно");
        EXPECT_FALSE(requests[0].fromMainWindow);
        EXPECT_EQ(text(c.id), S(c.stored));
        EXPECT_EQ(w->Элемент(textCode(c.id)).text(), "прежний");

        answer = AddressDialogResult{S(c.result), S("Москва г, ")};
        // The second call uses the same window, whose field still holds the stored address, and
        // differs only in the dialog's reply.
        nested_editor::editing::FieldButtonAction(w->record(), code(c.id));
        EXPECT_EQ(text(c.id), S(c.written));
        // The trailing comma and space are cut, so "Москва г, " is shown as "Москва г".
        EXPECT_EQ(w->Элемент(textCode(c.id)).text(), "Москва г");
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(test::prompts().texts().isEmpty());
    }
}

TEST_F(NestedNextLevel, ACopyTakesTheChosenEntryAndTheFlatFieldSetTravelsApart)
{
    open("GroupSnils");
    const auto sources = [] {
        // Three entries with the regions 65, 66 and 67, so that the region in a result tells which
        // entry was taken.
        std::vector<editor::fields::DocumentSource> list(3);
        for (int i = 0; i < 3; ++i) {
            list[size_t(i)].DisplayText = QStringLiteral("документ %1").arg(i + 1);
            list[size_t(i)].XmlText = QStringLiteral("<Address><ENTER><Region>%1</Region></Address>").arg(65 + i);
        }
        return list;
    };
    // The list of a details copy is the main window's, wherever its target lies.
    std::vector<editor::fields::DocumentSource>& list = editor::fields::fieldActions().DocumentSourceList;
    list = sources();
    // DialogMode holds the index of the chosen entry, counted from 0: 1 picks "документ 2" with
    // region 66.
    frame::DialogMode() = 1;
    editor::fields::CellEditing& editing = w->cellEditing();
    // A copy goes to the field named by these two codes, so both are set before the command is
    // called with true.
    editing.EditedRecordCode = code("GroupSnils/Address");
    editing.EditedDisplayCode = textCode("GroupSnils/Address");
    nested_editor::editing::Редактирование(w->record(), true);
    ASSERT_EQ(requests.size(), 1u);
    // On this way into the dialog the <ENTER> mark becomes a line break, whereas an address edited
    // in its cell has it removed.
    EXPECT_EQ(requests[0].input, "<Address>\r\n<Region>66</Region></Address>");

    // A change record: the chosen entry and the field set go as parameters; DialogMode keeps the entry.
    for (const char* type : {"Исправление кадастровой ошибки", "Учет изменений"}) {
        SCOPED_TRACE(type);
        open("StatementGKN");
        // Each pass starts with an empty record of openings, a full list and the same chosen
        // index, so neither pass leans on what the other left.
        opened.clear();
        list = sources();
        frame::DialogMode() = 1;
        // The statement's type decides which set of flat fields travels along: "Учет изменений"
        // gives the change set, the other type the correction set.
        w->Элемент(code("StatementGKN/Type")).setText(S(type));
        const char* const flat = "StatementGKN/Statement/StatementGKU/GKUIS/Flat";
        w->cellEditing().EditedRecordCode = code(flat);
        w->cellEditing().EditedDisplayCode = textCode(flat);
        nested_editor::editing::Редактирование(w->record(), true);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].sRVers, "Flat");
        EXPECT_TRUE(opened[0].itsCopy);
        EXPECT_EQ(opened[0].copyText, "документ 2");
        // A deeper window gets the entry's XML as it stands, <ENTER> mark included; the address
        // dialog above got it converted.
        EXPECT_EQ(opened[0].copyXml, "<Address><ENTER><Region>66</Region></Address>");
        EXPECT_EQ(opened[0].flatFieldSet, S(type) == u"Учет изменений" ? nested_editor::FlatChangeFieldSet
                                                                       : nested_editor::FlatCorrectionFieldSet);
        EXPECT_EQ(frame::DialogMode(), 1);
    }
    // `list` refers to the shared list itself, so the entries would otherwise remain for later
    // tests.
    list.clear();
}

TEST_F(NestedNextLevel, BrowseButtonsChooseByTheirCode)
{
    const QString program = platform::ProgramFolder::path();
    const QString rasters = platform::Files::join(program, S("Растры"));
    const QString elsewhere = test::freshFolder(S("files"));
    const QString pdf = touch(elsewhere, S("образ.pdf"));
    const QString inRasters = touch(rasters, S("план.pdf"));
    // `filters` is the number of file filters offered and `index` the preselected one, counted
    // from 0. The first two cases differ only in where the chosen file lies: outside the rasters
    // its full path is stored, inside them just "план.pdf".
    const struct Case {
        const char* kind;
        const char* id;
        const char* title;
        int filters;
        int index;
        QString chosen;
        QString stored;
    } cases[] = {
        {"InputData/Documents/Document", "InputData/Documents/Document/AppliedFilePDF/@Name", "Выберите файл", 2, 1,
         pdf, pdf},
        {"InputData/Documents/Document", "InputData/Documents/Document/AppliedFilePDF/@Name", "Выберите файл", 2, 1,
         inRasters, S("план.pdf")},
        {"InputData/Documents/Document06", "InputData/Documents/Document/AppliedFile/@Name", "Выбрать файл", 5, 0, pdf,
         pdf},
        {"Requests_GZK_Realty", "Requests_GZK_Realty/ReqОбраз", "Выберите файл", 10, 1, pdf, pdf},
        // An applied file keeps its full path, in the program's rasters too.
        {"DocumentAct", "Document/Doc1:AppliedFile/@Name", "Выберите файл", 3, 2, inRasters, inRasters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.chosen.toStdString());
        open(c.kind);
        test::prompts().answerOpenFiles({c.chosen});
        nested_editor::editing::FieldButtonAction(w->record(), code(c.id));
        // Opening the window cleared the prompts, so the one shown here is the file dialog of this
        // case.
        ASSERT_EQ(test::prompts().shown().size(), 1u);
        const platform::FileRequest& r = test::prompts().shown()[0].file;
        EXPECT_EQ(r.title, S(c.title));
        EXPECT_EQ(r.filters.size(), c.filters);
        EXPECT_EQ(r.filterIndex, c.index);
        EXPECT_EQ(text(c.id), c.stored);
        EXPECT_EQ(w->statusText(), "Файл успешно выбран.");
    }
    // The last case chose a file in the rasters, and its folder is what the user paths hold
    // afterwards.
    EXPECT_EQ(frame::userPaths().sOpenXMLPath, rasters);

    // The pdf images: all files and "Изображения pdf", the second preselected; a bare name opens in
    // the rasters with it preselected; a missing file is refused and the field keeps its text.
    open("InputData/Documents/Document");
    const char* const applied = "InputData/Documents/Document/AppliedFilePDF/@Name";
    w->Элемент(code(applied)).setText(S("план.pdf"));
    // The file dialog takes the first answer and the refusal message the second.
    test::prompts().answerOpenFiles({platform::Files::join(elsewhere, S("нет.pdf"))}).answer(platform::Answer::Ok);
    nested_editor::editing::FieldButtonAction(w->record(), code(applied));
    const platform::FileRequest& r = test::prompts().shown()[0].file;
    EXPECT_EQ(r.filters, (QStringList{S("Все файлы (*.*)"), S("Изображения pdf (*.pdf)")}));
    // Both paths are normalised, so that a difference in separators alone does not fail the test.
    EXPECT_EQ(QDir::cleanPath(r.startFolder), QDir::cleanPath(rasters));
    EXPECT_EQ(r.fileName, "план.pdf");
    EXPECT_EQ(test::prompts().texts(), QStringList{S("Файл не существует.")});
    EXPECT_EQ(text(applied), "план.pdf");
    EXPECT_EQ(w->statusText(), "Файл не выбран.");

    // Cancel: the field as it was, no message.
    test::prompts().clear();
    // An empty list of files stands for Cancel in the file dialog.
    test::prompts().answerOpenFiles({});
    nested_editor::editing::FieldButtonAction(w->record(), code(applied));
    EXPECT_TRUE(test::prompts().texts().isEmpty());
    EXPECT_EQ(text(applied), "план.pdf");
    EXPECT_EQ(w->statusText(), "Файл не выбран.");
}

TEST_F(NestedNextLevel, OtherButtonsAreTheMainEditorsWithTheWindowsRules)
{
    namespace nf = nested_editor::field;
    // Static, so that the tables outlive the window, which TearDown destroys after the test's
    // local variables are gone. The four fields differ mainly in their button captions, and each
    // leads to a different action.
    static const nested_editor::RecordTables tables = nested_editor::RecordTables::fromTexts(
        QStringList{
            test::nestedField("Document", "Document/Template", "Шаблон", "Обзор", {{nf::redM, "1"}}),
            test::nestedField("Document", "Document/Lone", "Запись без текста", "Исправить",
                              {{nf::idCSM, "DocumentD"}}),
            test::nestedField("Document", "Document/Cert", "Сертификат", "Выбор"),
            test::nestedField("Document", "Document/Colour", "Цвет", "Цвет"),
        }
            .join(QString()),
        QString(), QString());
    open("Document", "", tables);
    const QString templates = platform::Files::join(platform::ProgramFolder::path(), frame::TemplatesFolderName);
    const QString ott = touch(templates, S("Акт.ott"));
    test::prompts().answerOpenFiles({ott});
    nested_editor::editing::FieldButtonAction(w->record(), code("Document/Template"));
    // A file from the templates folder is stored by its bare name, as one from the rasters is.
    EXPECT_EQ(text("Document/Template"), "Акт.ott");
    EXPECT_EQ(test::prompts().shown()[0].file.title, "Открыть");

    // A record field without a text field naming it: nothing; a certificate is the user's key
    // file chosen anew, its subject in the field; cancelled, the field as it was.
    test::prompts().clear();
    nested_editor::editing::FieldButtonAction(w->record(), code("Document/Lone"));
    EXPECT_TRUE(test::prompts().shown().empty());
    // First the key file choice is cancelled: the file dialog is the only prompt shown and the
    // field stays empty.
    test::prompts().answerOpenFiles({});
    nested_editor::editing::FieldButtonAction(w->record(), code("Document/Cert"));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(requests.empty());
    ASSERT_EQ(test::prompts().shown().size(), 1u);
    EXPECT_EQ(test::prompts().shown()[0].file.title, S("Выберите файл сертификата с закрытым ключом (PKCS#12)"));
    EXPECT_EQ(text("Document/Cert"), QString());
    const test::TestKey key = test::makeTestKey(test::KeyKind::Rsa, test::freshFolder(QStringLiteral("cert")),
                                                QStringLiteral("cert"), S("Петров Петр Петрович"), QStringLiteral("p"));
    test::prompts().clear();
    // The file is chosen first and its password asked for next, so the answers are queued in that
    // order.
    test::prompts().answerOpenFiles({key.pkcs12}).answerPassword(QStringLiteral("p"));
    nested_editor::editing::FieldButtonAction(w->record(), code("Document/Cert"));
    EXPECT_EQ(text("Document/Cert"), "Петров Петр Петрович");
    // Keeps a key file stored under this setting from being found by later tests.
    platform::SettingsStore::remove(frame::ApplicationTitle, frame::UserSection, frame::PersonalKeyFileKey);

    // A colour as the platform's number, red lowest; cancelled, a status.
    test::prompts().answerColour(QColor(1, 2, 3));
    nested_editor::editing::FieldButtonAction(w->record(), code("Document/Colour"));
    // For red 1, green 2 and blue 3 this is 1 + 512 + 196608 = 197121.
    EXPECT_EQ(text("Document/Colour"), QString::number(1 + 2 * 256 + 3 * 65536));
    test::prompts().answerColour(std::nullopt);
    nested_editor::editing::FieldButtonAction(w->record(), code("Document/Colour"));
    EXPECT_EQ(text("Document/Colour"), QString::number(1 + 2 * 256 + 3 * 65536));
    EXPECT_EQ(w->statusText(), "Цвет не был выбран.");
}

TEST_F(NestedNextLevel, SaveAndCloseClosesOnlyWhenTheSaveWentThrough)
{
    open("GroupSnils");
    // A save fails when the parent has no field for the record.
    const int field = main.code("ТЛДокументXML");
    w->record().parameters().kMain = main.code("ТЛДокумент");
    // The printed document's field filled: the save asks nothing.
    for (int row = 0; row < int(w->record().sIM().size()); ++row)
        if (w->record().sIM()[row].startsWith(u"NotXML_"))
            w->Элемент(document::elementCode(1, row)).setText(S("Печать"));
    const QString refused = S("При сохранении данных произошла ошибка: не найдено поле для сведений.");
    // The window stays open after a save without closing and after a failed save with closing; it
    // closes only when closing was asked for and the save went through. That case comes last,
    // because the passes share one window.
    const struct {
        bool close;
        bool saved;
        bool open;
    } cases[] = {{false, true, true}, {true, false, true}, {true, true, false}};
    for (const auto& c : cases) {
        // A successful save clears the unsaved mark, so it is set again for each pass; otherwise
        // the check below could pass on a leftover value.
        w->record().setNoSaveM(true);
        // The target field decides the outcome: the documents table is no field for this record,
        // so a save aimed at it is refused.
        w->record().parameters().qMain = c.saved ? field : main.code("ИДДокументы");
        test::prompts().clear();
        // Only the refused save shows a message, so only that pass queues an answer.
        if (!c.saved)
            test::prompts().answer(platform::Answer::Ok);
        w->SaveAndClose(c.close);
        EXPECT_EQ(w->isVisible(), c.open) << c.close << c.saved;
        EXPECT_EQ(w->record().NoSaveM(), !c.saved);
        EXPECT_EQ(test::prompts().texts(), c.saved ? QStringList{} : QStringList{refused}) << c.close;
    }
    // The closing save of the last pass must also leave the window marked as accepted.
    EXPECT_TRUE(w->accepted());
}
