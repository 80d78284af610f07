// The next nesting level in the started program, as a new user meets it on a version-06 plan:
// a customer's identity record opened from its row, its address through the address dialog,
// a declarant organisation's postal address coming back under its own root, and the image
// file of a source document.
#include "address/widgets/frm_adres.h"
#include "app/program_fixture.h"
#include "editor/fields/cell_editing.h"
#include "frame/names.h"
#include "modal_script.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

using namespace kvx;
using nested_editor::frmMDMulti;

namespace {

// Walks from the main window of the running program into nested record windows and on to the
// address dialog, using clicks, typed keys and toolbar commands. Each window is modal, so the call
// that opens it returns only once it has closed. The steps for a window are therefore handed over
// before the opening call and run inside its event loop, which is why the test bodies are lambdas
// within lambdas. A `seen` flag, checked after the opening call, catches steps that never ran.
// Level finds the fields of one open window by their ids, in the window's first copy.
struct Level {
    frmMDMulti& w;
    int code(const char* id) const { return document::elementCode(1, w.record().НомерЗакладки(QString::fromUtf8(id))); }
    QWidget* part(const char* id, int p) const
    {
        // Part 0 is the field's own input, such as a table view or a check box, and part 3 is its
        // button. The cast gives null when there is no such widget, so callers check the result.
        return qobject_cast<QWidget*>(w.record().document().widget(code(id), p));
    }
    QString text(const char* id) const { return w.record().Элемент(code(id)).text(); }
    QAbstractButton* button(const char* id) const { return qobject_cast<QAbstractButton*>(part(id, 3)); }
    // A click where the user sees the cell of a table.
    void click(const char* table, int r, int c) const
    {
        // A failed ASSERT leaves only this helper; the calling test goes on to its next step.
        auto* v = qobject_cast<QTableView*>(part(table, 0));
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->isVisible()) << table;
        // Row 0 of the grid holds the headings, so row 1 is the first row of data.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(r, c)).center());
    }
    // The keyRed of the toolbar, with `steps` run in the window it opens over this one.
    void editCommand(const std::function<void(frmMDMulti&)>& steps) const
    {
        bool seen = false;
        // Armed before the command, because the command blocks until the deeper window closes.
        // Passing this window as the one below keeps the timer from taking it, already visible,
        // for the deeper one.
        test::whenShown(
            [&](frmMDMulti& deeper) {
                seen = true;
                QApplication::setActiveWindow(&deeper);
                steps(deeper);
                // With the unsaved mark off, Escape closes the window without the closing
                // question, which would otherwise wait for an answer.
                deeper.record().setNoSaveM(false);
                test::pressEscape(deeper);
            },
            &w);
        w.Toolbar1_ButtonClick(QStringLiteral("keyRed"));
        EXPECT_TRUE(seen);
        // The deeper window was made active by hand, so the activation is handed back for the
        // steps that follow at this level.
        QApplication::setActiveWindow(&w);
    }
};

// The address dialog shown by a field's button: `steps` run in it, then it closes if still open.
void inAddressDialog(QAbstractButton* button, const std::function<void(address::frmAdres&)>& steps)
{
    ASSERT_NE(button, nullptr);
    bool seen = false;
    // The zero timer is set before the click and fires from the dialog's own event loop, when the
    // dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<address::frmAdres*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "the address dialog is not shown";
        seen = true;
        steps(*d);
        // Steps that press Save or Cancel may have closed the dialog already. One that is still
        // open has to be rejected, or the click below would never return.
        if (d->isVisible())
            d->reject();
    });
    button->click();
    EXPECT_TRUE(seen);
}

// The modes the window's address dialog is opened in, the real dialog shown.
std::shared_ptr<std::vector<int>> modesSeen;
// Call this once the window is open and before its address button is pressed. Each call starts an
// empty list, so modes from another window are not counted.
void watchModes(frmMDMulti& w)
{
    modesSeen = std::make_shared<std::vector<int>>();
    address::AddressDialog& dialog = w.cellEditing().services().addressDialog;
    // The present dialog is copied into `real` before the assignment replaces it, so the wrapper
    // calls the real dialog and not itself.
    dialog = [real = dialog, seen = modesSeen](const address::AddressDialogRequest& r) {
        seen->push_back(r.mode);
        return real(r);
    };
}

// A level typed as the user does and left.
void typeLevel(address::frmAdres& d, int level, const QString& text)
{
    d.Com[size_t(level)]->setFocus();
    // The focus and validate handlers are called directly, around the typing, in the order in
    // which a user enters, fills and leaves a level.
    d.Com_GotFocus(level);
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, d.Com[size_t(level)], Qt::Key_A, QString(c), Qt::NoModifier);
    d.Com_Validate(level);
}

} // namespace

struct NextLevelProgram : test::ProgramTest {
    QAbstractButton* fillButton(const char* id) const
    {
        return qobject_cast<QAbstractButton*>(doc().widget(code(id), 3));
    }
};

TEST_F(NextLevelProgram, ACustomersIdentityAndItsAddress)
{
    start();
    // The record kind GroupSnils06 and dialog mode 6 expected below go with this schema version,
    // so the test stops if the program starts on another.
    ASSERT_EQ(doc().definitions().SchemaVersionCode, 6);
    showSection("Титульный");
    const auto customers = [&](frmMDMulti& w) {
        w.resize(900, 500);
        QApplication::setActiveWindow(&w);
        const Level outer{w};
        EXPECT_EQ(w.record().pickedKind(), "Clients2017");
        outer.click("Clients/Person", 1, 4);
        // The toolbar command edits the cell under the cell editor, so the click must have brought
        // the editor up first.
        ASSERT_TRUE(w.txtEdit()->isVisible());
        outer.editCommand([&](frmMDMulti& identity) {
            const Level inner{identity};
            EXPECT_EQ(identity.record().pickedKind(), "GroupSnils06");
            EXPECT_TRUE(identity.windowTitle().contains(" - строка 1 - ! Идентифицирующие сведения"))
                << identity.windowTitle().toStdString();
            identity.resize(820, 520);
            test::screenshot(identity, "issue-66-second-level");

            // Without a SNILS the address is asked for: the dialog in the mode without free text.
            auto* snils = qobject_cast<QCheckBox*>(inner.part("GroupSnils/XMLTextNode", 0));
            ASSERT_NE(snils, nullptr);
            // The box may start in either state. It is changed by a click, as a user would do it,
            // and only when it is checked.
            if (snils->isChecked())
                snils->click();
            ASSERT_FALSE(snils->isChecked());
            QAbstractButton* address = inner.button("GroupSnils/Address");
            ASSERT_NE(address, nullptr);
            ASSERT_TRUE(address->isEnabled());
            watchModes(identity);
            inAddressDialog(address, [&](address::frmAdres& d) {
                typeLevel(d, 0, QStringLiteral("Сахалинская обл"));
                typeLevel(d, 2, QStringLiteral("Южно-Сахалинск г"));
                test::screenshot(d, "issue-66-address-dialog");
                // Cancel first: nothing written.
                QTest::mouseClick(d.Command2, Qt::LeftButton);
            });
            // The field holds the address as XML and its XMLText companion the readable line; a
            // cancelled dialog must leave both empty.
            EXPECT_EQ(inner.text("GroupSnils/Address"), "");
            EXPECT_EQ(inner.text("GroupSnils/Address/XMLText"), "");
            inAddressDialog(address, [&](address::frmAdres& d) {
                typeLevel(d, 0, QStringLiteral("Сахалинская обл"));
                typeLevel(d, 2, QStringLiteral("Южно-Сахалинск г"));
                // The answer is queued before Save is pressed, because the question comes up while
                // the click is still being handled.
                test::prompts().answer(platform::Answer::Yes); // no KLADR code: save anyway
                QTest::mouseClick(d.Command1, Qt::LeftButton);
            });
            EXPECT_TRUE(inner.text("GroupSnils/Address").startsWith("<Address>"))
                << inner.text("GroupSnils/Address").toStdString();
            EXPECT_TRUE(inner.text("GroupSnils/Address").contains("Южно-Сахалинск"));
            EXPECT_TRUE(inner.text("GroupSnils/Address/XMLText").endsWith("Сахалинская обл, Южно-Сахалинск г"))
                << inner.text("GroupSnils/Address/XMLText").toStdString();
            // One entry for the cancelled dialog and one for the saved one.
            EXPECT_EQ(*modesSeen, (std::vector<int>{6, 6}));
        });
    };
    test::inOpenedRecord(fillButton("ТЛЗаказчикXML"), customers);
}

TEST_F(NextLevelProgram, ADeclarantOrganisationsPostalAddressKeepsItsRoot)
{
    // Stored before the program starts, so that it is in place when the statement window is
    // opened.
    platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"),
                                  QStringLiteral("МПЗаявлениеВерсия"), QStringLiteral("1"));
    start();
    showSection("Титульный");
    const auto statement = [&](frmMDMulti& w) {
        w.resize(900, 1100);
        QApplication::setActiveWindow(&w);
        const Level outer{w};
        ASSERT_EQ(w.record().pickedKind(), "StatementGKN");
        outer.click("StatementGKN/Declarants", 1, 1);
        outer.editCommand([&](frmMDMulti& declarant) {
            const Level inner{declarant};
            ASSERT_EQ(declarant.record().pickedKind(), "Declarant03");
            declarant.resize(900, 1100);
            // The organisation form is chosen first, since the address button used next belongs to
            // the organisation's part of the record.
            declarant.ОПФ1_Click(1); // an organisation
            watchModes(declarant);
            const char* const postal = "Declarant/GKN1:Organization/Org2:Location";
            inAddressDialog(inner.button(postal), [&](address::frmAdres& d) {
                typeLevel(d, 0, QStringLiteral("Сахалинская обл"));
                test::prompts().answer(platform::Answer::Yes);
                QTest::mouseClick(d.Command1, Qt::LeftButton);
            });
            const QString xml = inner.text(postal);
            // The dialog works with a plain Location root, while the field keeps the prefixed one.
            // The prefix must return on both the opening and the closing tag, without a namespace
            // declaration of its own.
            EXPECT_TRUE(xml.startsWith("<Org2:Location")) << xml.toStdString();
            EXPECT_TRUE(xml.endsWith("</Org2:Location>")) << xml.toStdString();
            EXPECT_FALSE(xml.contains("xmlns:Org2"));
            EXPECT_TRUE(inner.text("Declarant/GKN1:Organization/Org2:Location/XMLText").endsWith("Сахалинская обл"));
            EXPECT_EQ(*modesSeen, std::vector<int>{3});
        });
    };
    test::inOpenedRecord(fillButton("XMLЗаявлениеXML"), statement);
    // A failed ASSERT in the steps above leaves only its lambda, so this line is still reached and
    // the setting does not leak into later tests.
    platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"),
                                    QStringLiteral("МПЗаявлениеВерсия"));
}

TEST_F(NextLevelProgram, ASourceDocumentsImageFile)
{
    mainwindow::Form1& main = start();
    showSection("Исходные");
    const QString folder = test::freshFolder(QStringLiteral("images"));
    const QString pdf = platform::Files::join(folder, QStringLiteral("договор.pdf"));
    // A bare PDF header is enough content: the test looks at the path the field receives, and the
    // file only has to exist.
    ASSERT_TRUE(platform::Files().writeBytesAtomically(pdf, QByteArray("%PDF-1.4")));
    const int table = code("ИДДокументы");
    auto* view = qobject_cast<QTableView*>(doc().widget(table, 0));
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 1)).center());
    bool seen = false;
    // No nested editor is open yet, so there is no window below to rule out.
    test::whenShown([&](frmMDMulti& w) {
        seen = true;
        QApplication::setActiveWindow(&w);
        const Level source{w};
        const char* const image = "InputData/Documents/Document/AppliedFile/@Name";
        QAbstractButton* browse = source.button(image);
        ASSERT_NE(browse, nullptr);
        test::prompts().answerOpenFiles({pdf});
        browse->click();
        EXPECT_EQ(source.text(image), pdf);
        EXPECT_EQ(w.statusText(), "Файл успешно выбран.");
        // Two answers are queued: the missing file for the file dialog, then Ok for the message
        // that refuses it.
        test::prompts()
            .answerOpenFiles({platform::Files::join(folder, QStringLiteral("нет.pdf"))})
            .answer(platform::Answer::Ok);
        browse->click();
        EXPECT_EQ(test::prompts().texts().value(0), "Файл не существует.");
        // The refused choice must leave the path of the earlier, successful one.
        EXPECT_EQ(source.text(image), pdf);
        w.record().setNoSaveM(false);
        test::pressEscape(w);
    });
    // Blocks until the steps above press Escape in the record window.
    main.Toolbar1_ButtonClick(QStringLiteral("keyRed"));
    EXPECT_TRUE(seen);
}
