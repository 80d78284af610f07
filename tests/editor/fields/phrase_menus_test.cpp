// The popup menus of the long texts: the cause-of-works phrases and the text templates.

#include "actions_fixture.h"

#include "document/document.h"

#include <QMenu>
#include <QPlainTextEdit>

using namespace kvx;
using platform::Files;

namespace {

struct PhraseMenus : test::ActionsFixture {
    QStringList phrases = {QStringLiteral("созданием помещения"), QStringLiteral("образованием части")};
    QStringList opened;
    QList<int> conclusions;

    // The base SetUp runs first, so that its own setup cannot replace the services set here.
    void SetUp() override
    {
        ActionsFixture::SetUp();
        actions->services().causeOfWorks = [this] { return phrases; };
        // An empty kind asks for the plan's list, whose flag adds the entry Расчет по умолчанию in
        // front; the act's list goes without it.
        actions->services().templateEntries = [](const QString& kind) {
            return editor::fields::templateMenuList(
                kind.isEmpty() ? QStringLiteral("Шаблон плана") : QStringLiteral("Шаблон акта"), kind.isEmpty());
        };
        // The brackets show in the text that an entry went through this service and was not
        // inserted as it is.
        actions->services().applyTextTemplate = [](const QString& entry) { return QStringLiteral("[") + entry + u']'; };
        actions->services().openTextFile = [this](const QString& path, bool fresh) {
            opened << Files::fileName(path) + (fresh ? QStringLiteral(" new") : QStringLiteral(" shared"));
        };
        actions->services().fillEngineerConclusion = [this](int c) { conclusions << c; };
    }
    // A right click on a multi-line field, as the page routes it.
    void rightClick(const char* id)
    {
        document::FieldEventArgs args;
        args.button = 2;
        doc->raise(document::ControlFamily::TextM, document::FieldEvent::MouseUp, code(id), args);
    }
    // Gives null when the widget of the field is not a QPlainTextEdit, so the caller has to check
    // it.
    QPlainTextEdit* box(const char* id) const { return qobject_cast<QPlainTextEdit*>(field(id).widget()); }
};

} // namespace

TEST_F(PhraseMenus, APhraseReplacesTheTextAndAnAddressPhraseIsAppended)
{
    set("ТЛПодготовлен", QStringLiteral("набрано вручную"));
    // Set by hand here; a right click on the field does the same, and the click handlers read it
    // to find their target.
    actions->PopupFieldCode = code("ТЛПодготовлен");
    actions->Техплан1_Click(1);
    EXPECT_EQ(text("ТЛПодготовлен"), "образованием части");
    EXPECT_TRUE(doc->modified());

    struct Case {
        const char* before;
        const char* after;
    };
    // Text that is empty or only spaces gets the phrase directly after it, with the spaces kept;
    // other text gets a CR LF in between.
    for (const Case& c : {Case{"", "созданием помещения"}, Case{"   ", "   созданием помещения"},
                          Case{"дом", "дом\r\nсозданием помещения"}}) {
        set("ТЛТекст", QString::fromUtf8(c.before));
        actions->PopupFieldCode = code("ТЛТекст");
        actions->АдресУчастка1_Click(0);
        EXPECT_EQ(text("ТЛТекст"), QString::fromUtf8(c.after)) << c.before;
    }
}

TEST_F(PhraseMenus, TemplatesGoIntoTheSelectionOfTheFieldTheMenuWasOpenedFor)
{
    rightClick("ЗИ");
    EXPECT_EQ(actions->PopupFieldCode, code("ЗИ"));
    EXPECT_EQ(actions->TemplateList, QStringList({"Расчет по умолчанию", "Шаблон плана", "-", "Редактировать шаблон"}));
    // The separator takes a position of its own, so entry 3 is the editing of the template, not
    // entry 2.
    QMenu* plan = actions->menu(QStringLiteral("КРНаименование"));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->actions().size(), 4);
    EXPECT_TRUE(plan->actions()[2]->isSeparator());

    set("ЗИ", QStringLiteral("начало конец"));
    QPlainTextEdit* zi = box("ЗИ");
    ASSERT_TRUE(zi);
    // textCursor returns a copy, so the selection takes effect only with setTextCursor.
    QTextCursor cursor = zi->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(6, QTextCursor::KeepAnchor); // "начало"
    zi->setTextCursor(cursor);
    plan->actions()[1]->trigger();
    EXPECT_EQ(text("ЗИ"), "[Шаблон плана] конец");
    // Without a selection the template is inserted at the cursor; moved to 0, it lands before the
    // first one.
    cursor = zi->textCursor();
    cursor.setPosition(0);
    zi->setTextCursor(cursor);
    actions->КРНаименование1_Click(1);
    EXPECT_EQ(text("ЗИ"), "[Шаблон плана][Шаблон плана] конец");

    // The conclusion goes to the field of the menu, wherever the focus is.
    focus = field("ТЛТекст").widget();
    actions->КРНаименование1_Click(0);
    EXPECT_EQ(conclusions, QList<int>({code("ЗИ")}));
}

TEST_F(PhraseMenus, EditingATemplateFileMakesItAndLeavesTheField)
{
    const QString plan = inProgram(QStringLiteral("temp.txt"));
    const QString act = inProgram(QStringLiteral("tempAct.txt"));
    QFile::remove(plan);
    QFile::remove(act);
    set("ЗИ", QStringLiteral("текст"));
    rightClick("ЗИ");
    // Clicked twice: the first click finds no file and makes an empty one, the second finds it
    // there. Both open it and leave the field alone.
    actions->КРНаименование1_Click(3);
    actions->КРНаименование1_Click(3);
    EXPECT_TRUE(platform::Files().fileExists(plan));
    EXPECT_EQ(platform::Files().fileSize(plan), 0);
    EXPECT_EQ(text("ЗИ"), "текст");

    rightClick("АктЗИ");
    EXPECT_EQ(actions->TemplateList, QStringList({"Шаблон акта", "-", "Редактировать шаблон"}));
    // The act's list has one entry less in front, so editing is entry 2 here.
    actions->ОУВидИспользования1_Click(2);
    actions->ОУВидИспользования1_Click(2);
    EXPECT_TRUE(platform::Files().fileExists(act));
    EXPECT_EQ(opened, QStringList({"temp.txt shared", "temp.txt shared", "tempAct.txt new", "tempAct.txt new"}));

    // The plan's menu on the act's conclusion edits the act's file.
    actions->LoadTemplateMenu(QString());
    actions->PopupFieldCode = code("АктЗИ");
    // The field of the menu chooses the file and the handler chooses how it is opened: tempAct.txt
    // was opened as new from the act's own menu, but is shared from the plan's.
    actions->КРНаименование1_Click(3);
    EXPECT_EQ(opened.last(), "tempAct.txt shared");
}
