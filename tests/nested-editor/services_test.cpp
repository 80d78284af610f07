// What the window's hooks do while no later part has filled them.
#include "frame/dialog_state.h"
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "record_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace kvx;
using platform::Answer;

namespace {

struct View : nested_editor::NestedRecordView {
    QString caption;
    QStringList statuses;
    void setCaption(const QString& c) override { caption = c; }
    void showStatus(const QString& t) override { statuses << t; }
};

struct Record {
    test::MainDocument main;
    View view;
    std::unique_ptr<nested_editor::NestedRecord> r;
    Record()
    {
        nested_editor::NestedEditorParameters p;
        p.sRVers = QStringLiteral("Document");
        p.formname = QStringLiteral("Титульный - Документ");
        p.parentDocument = main.doc.get();
        r = std::make_unique<nested_editor::NestedRecord>(p, test::fixtureTables());
        r->DefineRecordKinds();
        r->setView(&view);
    }
    ~Record() { nested_editor::services() = {}; }
};

} // namespace

TEST(NestedEditorServices, CaptionMarksChanges)
{
    Record t;
    nested_editor::ЗаголовокОкна(*t.r);
    EXPECT_EQ(t.view.caption, "Титульный - Документ");
    t.r->setNoSaveM(true);
    nested_editor::ЗаголовокОкна(*t.r);
    EXPECT_EQ(t.view.caption, "Титульный - Документ *");
}

TEST(NestedEditorServices, LoadAndNewBuildAnEmptyRecord)
{
    Record t;
    nested_editor::LoadRecord(*t.r);
    const int name = t.r->НомерЗакладки(QStringLiteral("Document/Name"));
    t.r->document().Элемент(name).setText(QStringLiteral("x"));
    nested_editor::СоздатьФайл(*t.r);
    EXPECT_EQ(t.r->document().Элемент(name).text(), "");
    EXPECT_FALSE(nested_editor::SaveRecord(*t.r, true));
    nested_editor::ClearAllFields(*t.r, -1); // nothing, and no question
}

// The closing question: "Да" saves, and a save that is not there (or fails) keeps the window;
// only a saved record comes back as "Да".
TEST(NestedEditorServices, AskToSave)
{
    const QString question = QStringLiteral("Сведения не были сохранены. Сохранить?");
    struct Case {
        const char* what;
        Answer user;
        int saveHook; // -1 none, 0 fails, 1 saves
        Answer result;
        QStringList texts;
    };
    const QString notAvailable = QStringLiteral("Команда \"Сохранить\" пока недоступна в этой версии программы.");
    const Case cases[] = {
        {"no", Answer::No, -1, Answer::No, {question}},
        {"cancel", Answer::Cancel, 1, Answer::Cancel, {question}},
        {"yes, no save yet", Answer::Yes, -1, Answer::Cancel, {question, notAvailable}},
        {"yes, save fails", Answer::Yes, 0, Answer::Cancel, {question}},
        {"yes, saved", Answer::Yes, 1, Answer::Yes, {question}},
    };
    for (const Case& c : cases) {
        Record t;
        t.r->setNoSaveM(true);
        frame::DialogAccepted() = false;
        int saves = 0;
        if (c.saveHook >= 0)
            nested_editor::services().SaveRecord = [&](nested_editor::NestedRecord&, bool close) {
                EXPECT_FALSE(close);
                ++saves;
                return c.saveHook == 1;
            };
        test::prompts().clear();
        test::prompts().answer(c.user);
        if (c.texts.size() > 1)
            test::prompts().answer(Answer::Ok);
        EXPECT_EQ(nested_editor::AskToSave(*t.r), c.result) << c.what;
        EXPECT_EQ(test::prompts().texts(), c.texts) << c.what;
        EXPECT_EQ(test::prompts().shown().front().icon, platform::MessageIcon::Warning) << c.what;
        EXPECT_EQ(t.view.statuses, (QStringList{"Сведения не сохранены!", "Готово."})) << c.what;
        EXPECT_EQ(saves, c.user == Answer::Yes && c.saveHook >= 0 ? 1 : 0) << c.what;
        // The opener hears "accepted" of a record that was saved, never of one left unsaved.
        EXPECT_EQ(frame::DialogAccepted(), c.result == Answer::Yes) << c.what;
    }
    // Nothing unsaved: no question and no answer.
    Record t;
    test::prompts().clear();
    EXPECT_EQ(nested_editor::AskToSave(*t.r), Answer::None);
    EXPECT_TRUE(test::prompts().shown().empty());
    EXPECT_TRUE(t.view.statuses.isEmpty());
}
