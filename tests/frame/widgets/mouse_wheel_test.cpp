#include "frame/widgets/mouse_wheel.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kvx::frame;

namespace {

class FakeTarget : public WheelTarget {
public:
    QString name;
    bool hasGrid = true;
    int rows = 10, row = 1;
    int value = 0, maximum = 5;
    bool tabsFocused = false;

    QString activeControlName() const override { return name; }
    bool wheelGrid(int& r, int& current) const override
    {
        r = rows;
        current = row;
        return hasGrid;
    }
    void setWheelGridRow(int r) override { row = r; }
    void focusTabStrip() override { tabsFocused = true; }
    int pageScrollValue() const override { return value; }
    int pageScrollMinimum() const override { return 0; }
    int pageScrollMaximum() const override { return maximum; }
    void setPageScrollValue(int v) override { value = v; }
};

void wheel(QWidget* target, QPoint angle, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    QWheelEvent e(QPointF(1, 1), QPointF(1, 1), QPoint(), angle, Qt::NoButton, keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &e);
}

// Counts the wheel events that reach it.
class WheelCounter : public QWidget {
public:
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent* e) override
    {
        ++wheels;
        e->accept();
    }
};

} // namespace

TEST(MouseWheel, DirectionIsTheSign)
{
    EXPECT_EQ(wheelDirection(-120), -1);
    EXPECT_EQ(wheelDirection(-1), -1);
    EXPECT_EQ(wheelDirection(360), 1);
    EXPECT_EQ(wheelDirection(0), 0);
}

TEST(MouseWheel, EditorReactions)
{
    struct Case {
        const char* control;
        int rows, row, value, direction;
        int rowAfter, valueAfter;
        bool tabsFocused;
    };
    const Case cases[] = {
        {"FG1", 10, 9, 0, -1, 9, 0, false},                                        // the last data row stays
        {"FG1", 10, 3, 0, -1, 4, 0, false},     {"FG1", 10, 1, 0, 1, 1, 0, false}, // the first data row stays
        {"FG1", 10, 4, 0, 1, 3, 0, false},      {"FG3", 2, 1, 0, -1, 1, 1, true},  // one data row: the page scrolls
        {"txtEdit", 10, 3, 0, -1, 4, 0, false}, // the editor over a cell moves its table
        {"CmT", 10, 3, 0, 1, 2, 0, false},      {"Text1", 10, 3, 2, -1, 3, 3, true}, // a text field: the page scrolls
        {"Text1", 10, 3, 5, -1, 3, 5, true},                                         // at the end only the focus moves
        {"TextM2", 10, 3, 2, 1, 3, 1, true},    {"Cm1", 10, 3, 2, -1, 3, 3, true},   // a field combo: the page scrolls
    };
    for (const Case& c : cases) {
        FakeTarget t;
        t.name = QString::fromLatin1(c.control);
        t.rows = c.rows;
        t.row = c.row;
        t.value = c.value;
        FormWheel(t, c.direction);
        SCOPED_TRACE(c.control);
        EXPECT_EQ(t.row, c.rowAfter);
        EXPECT_EQ(t.value, c.valueAfter);
        EXPECT_EQ(t.tabsFocused, c.tabsFocused);
    }
    FakeTarget none;
    none.name = QStringLiteral("txtEdit");
    none.hasGrid = false;
    FormWheel(none, -1);
    EXPECT_TRUE(none.tabsFocused) << "no table to move: the page scrolls";
    EXPECT_EQ(none.value, 1);
}

TEST(MouseWheel, ViewerHookZoomsAndConsumes)
{
    QWidget window;
    auto* child = new WheelCounter;
    child->setParent(&window);
    int in = 0, out = 0;
    HookViewWheel(
        &window, [&] { ++in; }, [&] { ++out; });

    wheel(child, {0, -120});
    wheel(child, {0, -15}, Qt::ControlModifier); // a fine turn with a key held
    wheel(child, {0, 240});
    wheel(child, {0, 0}); // a gesture's start: nothing
    EXPECT_EQ(out, 2);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(LastWheelDirection(), 1);
    EXPECT_EQ(child->wheels, 0);

    // Another window is not this hook's; unhooked, the controls get the wheel again.
    WheelCounter other;
    wheel(&other, {0, -120});
    EXPECT_EQ(other.wheels, 1);
    UnhookViewWheel(&window);
    wheel(child, {0, -120});
    EXPECT_EQ(child->wheels, 1);
    EXPECT_EQ(out, 2);
}

TEST(MouseWheel, EachWindowHasItsOwnHandler)
{
    QWidget first, second;
    FakeTarget a, b;
    a.name = b.name = QStringLiteral("Text1");
    HookFormWheel(&first, &a);
    HookMultiWheel(&second, &b);
    wheel(&second, {0, -120});
    EXPECT_EQ(a.value, 0);
    EXPECT_EQ(b.value, 1);
    UnhookFormWheel(&second); // the inner editor closes: the outer keeps its handler
    wheel(&first, {0, -120});
    EXPECT_EQ(a.value, 1);
    UnhookFormWheel(&first);
}
