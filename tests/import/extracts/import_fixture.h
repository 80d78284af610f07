/*
 * Runs a passport or extract through the import on a built-in project and records what the program
 * window is told. A test calls begin() to open a version and set the start tab, then run() with
 * the bytes of a file, and reads the document or rows() afterwards. The window and the prompts are
 * shared state, set up before each test.
 */
#pragma once
// The import from XML on a project of the built-in definitions, without pages: the
// document's own copy operations, a window that records its status texts.

#include "frame/program_window.h"
#include "import/extracts/extract_import.h"
#include "project/builtin_project_fixture.h"
#include "support/extract_builder.h"
#include "support/test_env.h"

namespace kvx::test {

struct StatusWindow : frame::ProgramWindow {
    QStringList statuses;
    int captions = 0;
    void showStatus(const QString& text) override { statuses << text; }
    void refreshCaption() override { ++captions; }
};

class ImportTest : public ProjectTest {
protected:
    StatusWindow window;
    import_extracts::StartTab start;

    void SetUp() override
    {
        frame::setProgramWindow(&window);
        test::prompts().clear();
    }
    // The window is a member of the fixture, so the global pointer is cleared before the fixture
    // is destroyed.
    void TearDown() override { frame::setProgramWindow(nullptr); }

    void begin(int version)
    {
        open(version);
        // Opening may leave the document marked as modified; clearing the mark lets a later one be
        // put down to the import.
        doc().setModified(false);
        start = {QStringLiteral("Титульный"), 1};
    }

    import_extracts::ImportResult run(const QByteArray& bytes)
    {
        const import_extracts::LoadedExtract loaded = import_extracts::loadExtract(bytes);
        EXPECT_FALSE(loaded.document.isNull()) << loaded.error.toStdString();
        import_extracts::ImportContext ctx{doc(), test::prompts(), {}, start};
        ctx.copies.recentFiles = [this] { ++recentFilesRefreshed; };
        return import_extracts::importLoadedExtract(ctx, loaded.document);
    }
    int recentFilesRefreshed = 0;

    static QList<QStringList> rows(const QString& id, int columns, int copy = 1)
    {
        const document::FlexGrid& g = grid(id, copy);
        QList<QStringList> out;
        // Row 0 and column 0 are left out: headings and row numbers.
        for (int r = 1; r < g.rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= columns; ++c)
                cells << g.textMatrix(r, c);
            out << cells;
        }
        return out;
    }
};

} // namespace kvx::test
