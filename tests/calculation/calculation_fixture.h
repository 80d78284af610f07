#pragma once
// The Calculate command over the migration tests' fixture projects: a window that only says
// where the focus is, a context that records the status texts and caption refreshes, and
// services that record what they were asked.

#include "calculation/calculation.h"
#include "frame/program_window.h"
#include "project/builtin_project_fixture.h"
#include "support/test_env.h"

namespace kvx::test {

// Where the focus is, as the main window would say.
struct FocusWindow : frame::ProgramWindow {
    QString name;
    int code = -1;
    QString sectionKey;
    int copy = 0;
    int grid = 0;
    QStringList statuses;
    int captions = 0;
    std::function<void()> hiding; // the cell editors hidden

    void showStatus(const QString& text) override { statuses << text; }
    void refreshCaption() override { ++captions; }
    QString activeControlName() const override { return name; }
    int activeControlCode() const override { return code; }
    QString selectedSectionKey() const override { return sectionKey; }
    int selectedSectionCopy() const override { return copy; }
    int editedGridCode() const override { return grid; }
    void hideCellEditors() override
    {
        if (hiding)
            hiding();
    }
};

class CalculationTest : public ProjectTest {
protected:
    FocusWindow window;
    int hidden = 0; // the cell editors hidden
    QStringList calls;

    void SetUp() override
    {
        frame::setProgramWindow(&window);
        calculation::calculationServices() = {};
        window.hiding = [this] { ++hidden; };
    }
    void TearDown() override
    {
        frame::setProgramWindow(nullptr);
        calculation::calculationServices() = {};
    }

    // A project of the version with its modified mark cleared.
    void start(int version)
    {
        open(version);
        doc().setModified(false);
        window.statuses.clear();
        window.captions = 0;
        test::prompts().clear();
    }

    // F9 with the focus in field `id` of a copy: the command as the window runs it.
    void calculateOn(const QString& id, int copy = 1)
    {
        window.name = QStringLiteral("Text1");
        window.code = code(id, copy);
        calculation::Расчет();
    }
    // F9 in the cell editor of table `id`.
    void calculateInCell(const QString& id, int copy = 1)
    {
        window.name = QStringLiteral("txtEdit");
        window.code = -1;
        window.grid = code(id, copy);
        calculation::Расчет();
    }
    static QStringList shown() { return test::prompts().texts(); }
};

// Texts from UTF-8 literals: one row, or rows of cells as setRows takes them.
inline QStringList utf8Texts(std::initializer_list<const char*> values)
{
    QStringList out;
    for (const char* v : values)
        out << QString::fromUtf8(v);
    return out;
}
inline QList<QStringList> utf8Rows(std::initializer_list<std::initializer_list<const char*>> rows)
{
    QList<QStringList> out;
    for (auto r : rows)
        out << utf8Texts(r);
    return out;
}

} // namespace kvx::test
