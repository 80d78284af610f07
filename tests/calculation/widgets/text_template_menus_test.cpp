// The template menus of the conclusions over the user's template files, as the user meets them.

#include "calculation/widgets/services.h"
#include "editor/fields/actions_fixture.h"
#include "platform/text_codec.h"
#include "support/texts.h"

#include <QMenu>
#include <QPlainTextEdit>

using namespace kvx;
using platform::Files;

namespace {

// Each test writes its template file first and right-clicks afterwards, because the click is what
// reads the file and builds the entries.
struct TemplateMenus : test::ActionsFixture {
    void SetUp() override
    {
        // The base set-up comes first: it provides the actions object on which the menus are
        // registered.
        ActionsFixture::SetUp();
        calculation::widgets::registerTextTemplateMenus(*actions);
    }
    static void writeTemplates(bool act, const QByteArray& bytes)
    {
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(Files().writeBytesAtomically(inProgram(act ? S("tempAct.txt") : S("temp.txt")), bytes));
    }
    void rightClick(const char* id)
    {
        document::FieldEventArgs args;
        args.button = 2;
        doc->raise(document::ControlFamily::TextM, document::FieldEvent::MouseUp, code(id), args);
    }
};

TEST_F(TemplateMenus, EntriesCutFromTheFileWithEmptyOnesHidden)
{
    struct Case {
        const char* field;
        std::optional<QByteArray> file; // nothing: no file
        QStringList entries;
    };
    const QString edit = S("Редактировать шаблон");
    const QString conclusion = S("Расчет по умолчанию");
    // A blank line divides entries and a single line end stays inside one, so "A\r\nB", blank
    // lines and "C" give two. Line ends left over around a later entry are dropped, yet one at the
    // file's start stays, as in "\r\nA". A file that is empty or opens with a blank line gives an
    // empty entry, which keeps its place in the list.
    const Case cases[] = {
        {"ЗИ", std::nullopt, {conclusion, "", "-", edit}},
        {"ЗИ", QByteArray(), {conclusion, "", "-", edit}},
        {"АктЗИ", QByteArray(), {"", "-", edit}},
        {"АктЗИ", "A\r\n\r\nB", {"A", "B", "-", edit}},
        {"АктЗИ", "A\r\n\r\n\r\nB\r\n", {"A", "B", "-", edit}},
        {"АктЗИ", "A\r\nB\r\n\r\n\r\n\r\nC\r\n", {"A\r\nB", "C", "-", edit}},
        {"АктЗИ", "\r\nA", {"\r\nA", "-", edit}},
        {"ЗИ", "\r\n\r\nA\n\nB &\nC", {conclusion, "", "A", "B &\r\nC", "-", edit}},
        {"ЗИ", platform::TextCodec::encode(S("Шаблон <ХТекст>")), {conclusion, S("Шаблон <ХТекст>"), "-", edit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + (c.file ? c.file->toStdString() : "(none)"));
        const bool act = std::string(c.field) == "АктЗИ";
        const QString path = inProgram(act ? S("tempAct.txt") : S("temp.txt"));
        // The cases share two paths, so a file left by an earlier case would hide that this one
        // has none.
        QFile::remove(path);
        if (c.file)
            writeTemplates(act, *c.file);
        rightClick(c.field);
        EXPECT_EQ(actions->TemplateList, c.entries);
        // This matters for the case without a file: the path was cleared above, so the right click
        // itself has to create it.
        EXPECT_TRUE(Files().fileExists(path));

        QMenu* menu = actions->menu(act ? S("ОУВидИспользования") : S("КРНаименование"));
        ASSERT_TRUE(menu);
        const QList<QAction*> items = menu->actions();
        // ASSERT, because the loop below indexes both lists by the same i.
        ASSERT_EQ(items.size(), c.entries.size());
        for (int i = 0; i < items.size(); ++i) {
            // An empty entry is hidden instead of left out, so an item's position stays equal to
            // its index in TemplateList.
            EXPECT_EQ(items[i]->isVisible(), !c.entries[i].isEmpty()) << i;
            EXPECT_EQ(items[i]->isSeparator(), c.entries[i] == u"-") << i;
            // Every line shows, and an "&" as itself.
            if (!items[i]->isSeparator())
                EXPECT_EQ(items[i]->text(), QString(c.entries[i])
                                                .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                                .replace(u'&', QLatin1String("&&")))
                    << i;
        }
    }
}

TEST_F(TemplateMenus, AChosenTemplateIsExpandedAtTheCaret)
{
    // The built-in entry takes index 0, so the two-line template is item 1 and "<Нет>" is item 2.
    writeTemplates(false, platform::TextCodec::encode(S("Объект: <ТЛТекст>\r\nконец\r\n\r\n<Нет>")));
    set("ТЛТекст", S("помещение 5"));
    set("ЗИ", S("начало "));
    rightClick("ЗИ");
    QPlainTextEdit* zi = qobject_cast<QPlainTextEdit*>(field("ЗИ").widget());
    ASSERT_TRUE(zi);
    QTextCursor cursor = zi->textCursor();
    // The expansion goes in at the caret, so the caret is put behind "начало " first.
    cursor.movePosition(QTextCursor::End);
    // textCursor() returns a copy; moving it has no effect on the editor until it is set back.
    zi->setTextCursor(cursor);
    // Both lines of the first template show: its item is taller than the one-line items.
    QMenu* menu = actions->menu(S("КРНаименование"));
    EXPECT_GT(menu->actionGeometry(menu->actions()[1]).height(),
              menu->actionGeometry(menu->actions()[2]).height() * 3 / 2);
    menu->actions()[1]->trigger();
    EXPECT_EQ(text("ЗИ"), S("начало Объект: помещение 5\r\nконец"));
    // Runs entry 2 by index without reopening the menu. The caret stands after the inserted text,
    // so this expansion joins on directly, and the unknown tag leaves its message in the field.
    actions->КРНаименование1_Click(2);
    EXPECT_EQ(text("ЗИ"), S("начало Объект: помещение 5\r\nконец<Нет метка не найдена>"));
}

} // namespace
