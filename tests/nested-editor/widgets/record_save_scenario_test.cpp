// Saving a record in the started program, as a new user meets it: the request of a version-06
// plan typed in and stored into its field by "SaveClose", then opened again.
#include "app/program_fixture.h"
#include "frame/names.h"
#include "modal_script.h"
#include "platform/settings_store.h"
#include "support/screenshot.h"
#include "support/typing.h"

#include <QAbstractButton>
#include <QLineEdit>

using namespace kvx;
using nested_editor::frmMDMulti;

// Types a request into its nested window, saves it with "SaveClose" and follows the result back
// into the main document. The field starts empty and the main document unmodified, so the stored
// text and the mark of changes at the end can come only from the save. The typing runs in a
// whenShown callback while the click on the fill button waits. For that reason the failure paths
// in the callback must close the window themselves. A second opening then checks that the stored
// text fills the same boxes and is not rewritten.
struct RecordSaveProgram : test::ProgramTest {
    QAbstractButton* fillButton(const char* id) const
    {
        return qobject_cast<QAbstractButton*>(doc().widget(document::elementCode(1, row(id)), 3));
    }
};

namespace {

QLineEdit* lineEdit(frmMDMulti& w, const char* id)
{
    // Null when part 0 of the element is not a one-line box, for example when it is a list or a
    // table.
    return qobject_cast<QLineEdit*>(w.record().document().widget(w.record().НомерЗакладки(QString::fromUtf8(id)), 0));
}

} // namespace

TEST_F(RecordSaveProgram, TheRequestTypedInIsStoredInItsFieldAndOpensAgain)
{
    // The field opens the request, not the statement of a later edition.
    platform::SettingsStore::remove(frame::ApplicationTitle, QStringLiteral("Settings"),
                                    QStringLiteral("МПЗаявлениеВерсия"));
    mainwindow::Form1& w = start();
    showSection("Титульный");
    const int field = code("XMLЗаявлениеXML");
    ASSERT_TRUE(doc().Элемент(field).text().isEmpty());
    // Cleared here so that modified() at the end speaks of the save alone.
    doc().setModified(false);
    QAbstractButton* fill = fillButton("XMLЗаявлениеXML");
    ASSERT_NE(fill, nullptr);

    bool typed = false;
    test::whenShown([&](frmMDMulti& request) {
        request.resize(1000, 900);
        QApplication::processEvents();
        EXPECT_EQ(request.record().pickedKind(), "Requests_GZK_Realty");
        // std::pair deduces const char* for both members, so the ids and texts of different
        // lengths still form one list.
        for (const auto& [id, text] : {std::pair{"Requests_GZK_Realty/SenderKod", "5577"},
                                       std::pair{"Requests_GZK_Realty/SenderName", "ООО «Кадастр»"},
                                       std::pair{"Requests_GZK_Realty/ReqЗапрашДокумент", "1"}}) {
            QLineEdit* edit = lineEdit(request, id);
            // An ASSERT here would leave the window open and the click waiting. The mark of
            // changes is dropped first, since Escape on a changed record asks whether to save.
            if (!edit) {
                ADD_FAILURE() << "no text box for " << id;
                request.record().setNoSaveM(false);
                test::pressEscape(request);
                return;
            }
            edit->setFocus();
            test::typeText(edit, QString::fromUtf8(text));
        }
        // The rest of what the validation asks of a request: its declarant as "Заполнить" leaves
        // it, the way of delivery and the recipient chosen from their lists.
        nested_editor::NestedRecord& r = request.record();
        for (const auto& [id, text] :
             {std::pair{"Requests_GZK_Realty/Declarant",
                        "<Declarant><Person><FIO><Surname>Иванов</Surname></FIO></Person></Declarant>"},
              std::pair{"Requests_GZK_Realty/Kind_Delivery", "Почтовым отправлением"},
              std::pair{"Requests_GZK_Realty/Recipient", "Заявитель"}})
            ASSERT_TRUE(r.Элемент(r.НомерЗакладки(QString::fromUtf8(id))).setText(QString::fromUtf8(text))) << id;
        EXPECT_TRUE(request.windowTitle().endsWith(u" *"));
        test::screenshot(request, "nested_request_typed");
        typed = true;
        // A refused save leaves the window open, which the next lines report and clean up. The
        // flag is set before this call, so a refusal is not mistaken for a callback that did not
        // run.
        request.Toolbar1_ButtonClick(QStringLiteral("SaveClose"));
        if (request.isVisible()) {
            ADD_FAILURE() << "the request stayed open: " << request.statusText().toStdString();
            request.record().setNoSaveM(false);
            test::pressEscape(request);
        }
    });
    fill->click();
    ASSERT_TRUE(typed);
    // A prompt here would mean that the validation objected, so the texts are printed on failure.
    EXPECT_TRUE(test::prompts().texts().isEmpty()) << test::prompts().texts().join(u'|').toStdString();
    EXPECT_EQ(nested_editor::CurrentNestedEditor(), nullptr);
    const QString stored = doc().Элемент(field).text();
    EXPECT_TRUE(stored.startsWith(u"<Requests_GZK_Realty>")) << stored.toStdString();
    EXPECT_TRUE(stored.contains(u"<SenderKod>5577</SenderKod>")) << stored.toStdString();
    // The save also writes a summary into the neighbouring field XMLЗаявление, whose id lacks the
    // final XML.
    EXPECT_EQ(doc().Элемент(code("XMLЗаявление")).text(), "заявление заполнено");
    if (QObject* shownField = doc().widget(code("XMLЗаявление"), 0)) {
        // The widget may be a multi-line box with "plainText" or a one-line box with "text".
        // QObject::property gives an invalid value for a property that does not exist, and that
        // decides between them.
        const QVariant t = shownField->property("plainText").isValid() ? shownField->property("plainText")
                                                                       : shownField->property("text");
        EXPECT_EQ(t.toString(), "заявление заполнено");
    }
    EXPECT_TRUE(doc().modified());
    EXPECT_TRUE(w.windowTitle().contains(u'*')) << w.windowTitle().toStdString();
    test::screenshot(w, "nested_request_saved_main");

    test::inOpenedRecord(fill, [&](frmMDMulti& request) {
        EXPECT_EQ(lineEdit(request, "Requests_GZK_Realty/SenderKod")->text(), "5577");
        EXPECT_EQ(lineEdit(request, "Requests_GZK_Realty/SenderName")->text(), "ООО «Кадастр»");
        EXPECT_EQ(request.statusText(), "Открыто.");
    });
    // Opening the record again and leaving it must not rewrite the field, not even into an
    // equivalent XML text.
    EXPECT_EQ(doc().Элемент(field).text(), stored);
}
