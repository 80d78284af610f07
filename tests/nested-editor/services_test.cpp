// The window's caption, which marks a record with changes.
#include "nested-editor/nested_editor_services.h"
#include "nested-editor/nested_record.h"
#include "record_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace kvx;

namespace {

// Checks that ЗаголовокОкна hands the view the record's form name, followed by " *" once NoSaveM
// is set. Record joins a main document, a view that keeps the last caption and a nested record,
// and resets the shared services at the end.
struct View : nested_editor::NestedRecordView {
    QString caption;
    QStringList statuses;
    void setCaption(const QString& c) override { caption = c; }
    void showStatus(const QString& t) override { statuses << t; }
};

struct Record {
    // The nested record holds plain pointers to this document and to the view, so both are
    // declared before it and outlive it.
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
