// The View command in the program as started: its refusals, the viewer it opens and drives,
// and the write-back of a restyled drawing.
#include "viewer/viewer_fixture.h"

#include "document/raster_record.h"
#include "drawing/drawing_records.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <functional>

using namespace kvx;
using platform::Answer;
using test::prompts;

using test::ViewCommand;

namespace {

QList<QStringList> twoPoints()
{
    return {{"1", "н1", "100", "200", "окружн.", "красный", "сплошная", "синий"},
            {"1", "н2", "110", "230", "кв.зал. 2 мм", "красный", "пунктирная", "синий"}};
}

} // namespace

// The command refuses a page without tables, tables without points, a copy that is not in the
// project and a drawing that cannot be scaled, and opens no viewer.
TEST_F(ViewCommand, Refusals)
{
    const QString cannot = QStringLiteral("Просмотр невозможен, т.к. ");
    selectTab("Титульный");
    prompts().answer(Answer::Ok);
    key(Qt::Key_F5);
    EXPECT_EQ(lastText(), cannot + QStringLiteral("в этом разделе нет таблиц с координатами."));
    EXPECT_EQ(prompts().shown().back().icon, platform::MessageIcon::Information);

    selectTab("План");
    prompts().answer(Answer::Ok);
    key(Qt::Key_F5);
    EXPECT_EQ(lastText(), cannot + QStringLiteral("в таблицах нет точек с координатами."));

    selectTab("Построения"); // a section not added
    prompts().answer(Answer::Ok);
    key(Qt::Key_F5);
    EXPECT_EQ(lastText(), QStringLiteral("Просмотр невозможен, так как этот раздел не добавлен в Dovadev evevedize. "
                                         "Нажмите кнопку \"Добавить раздел\" на панели инструментов, заполните "
                                         "раздел, затем выполните просмотр."));
    EXPECT_EQ(prompts().shown().back().icon, platform::MessageIcon::Warning);

    selectTab("План");
    planPoints({{"1", "н1", "100", "200", "окружн."}});
    doc().setModified(false);
    prompts().answer(Answer::Ok);
    key(Qt::Key_F5);
    EXPECT_EQ(lastText(), QStringLiteral("Просмотр не может быть выполнен, т.к. необходимо минимум 2 точки для расчета "
                                         "масштаба, либо наличие зарегистрированного в этом разделе растрового "
                                         "изображения."));
    EXPECT_EQ(prompts().pending(), 0u);
    EXPECT_TRUE(drawing::drawingData().DrawingPointArray.empty());
    EXPECT_FALSE(doc().modified());
}

// The viewer opens on the plan, zooms by keys, toolbar and wheel, scrolls by the arrows, and
// Escape closes it, keeping its place; the restyled point is then written back and the
// project is modified.
TEST_F(ViewCommand, ViewsZoomsScrollsAndWritesBack)
{
    selectTab("План");
    document::FlexGrid& grid = planPoints(twoPoints());
    doc().setModified(false);
    window->ЗаголовокОкна();
    prompts().answer(Answer::Yes); // keep the changes
    view([&](viewer::frmView& v) {
        EXPECT_EQ(v.windowTitle(), "План - Просмотр чертежа");
        EXPECT_EQ(v.SB2(3)->text(), "Готово.");
        EXPECT_EQ(v.ICm1(0)->count(), 19);
        EXPECT_EQ(v.ICm1(1)->count(), 8);
        EXPECT_EQ(v.ICm1(2)->count(), 12);
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(v.ICm1(i)->isEnabled());
        EXPECT_FALSE(v.Combo1()->isVisible());
        EXPECT_FALSE(v.key(QStringLiteral("keyClose"))->isEnabled());
        EXPECT_EQ(v.HS1()->minimum(), -1000);
        EXPECT_EQ(v.VS1()->maximum(), 1000);
        EXPECT_EQ(v.Pic1()->geometry().bottom() + 1, v.HS1()->geometry().top());
        EXPECT_EQ(v.Pic1()->geometry().right() + 1, v.VS1()->geometry().left());

        // The drawing is there: something on the image is not white.
        const QImage& img = v.drawnImage();
        bool inked = false;
        for (int y = 0; y < img.height() && !inked; y += 2)
            for (int x = 0; x < img.width() && !inked; ++x)
                inked = img.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_TRUE(inked);
        const double spanBefore = v.ScrollSpanWidth;

        QTest::keyClick(v.Pic1(), '+');
        EXPECT_NEAR(v.ZoomFactor, 1 / 1.5, 1e-6);
        QTest::keyClick(v.Pic1(), '_');
        EXPECT_NEAR(v.ZoomFactor, 1, 1e-6);
        v.key(QStringLiteral("keySmall"))->trigger();
        EXPECT_NEAR(v.ZoomFactor, 1.5, 1e-6);
        EXPECT_NEAR(v.ScrollSpanWidth, 1.5 * spanBefore, 1e-6 * spanBefore);
        QWheelEvent away(QPointF(10, 10), v.Pic1()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                         Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(v.Pic1(), &away); // away from the user, a key held: in
        EXPECT_NEAR(v.ZoomFactor, 1, 1e-6);

        QTest::keyClick(v.Pic1(), Qt::Key_Right);
        QTest::keyClick(v.Pic1(), Qt::Key_Up);
        EXPECT_EQ(v.HS1()->value(), 100);
        EXPECT_EQ(v.VS1()->value(), -100);

        // A drag a quarter span to the left moves the bar a quarter of its range further.
        const QPoint from(v.Pic1()->width() / 2, v.Pic1()->height() / 2);
        const QPoint to(from.x() - int(std::lround(v.Pic1()->width() / 4.0)), from.y());
        QTest::mousePress(v.Pic1(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), v.Pic1()->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(v.Pic1(), &move);
        QTest::mouseRelease(v.Pic1(), Qt::LeftButton, {}, to);
        EXPECT_NEAR(v.HS1()->value(), 350, 2);

        // What restyling leaves.
        drawing::PointRecord& p = drawing::drawingData().DrawingPointArray[1];
        p.SymbolColour = QStringLiteral("черный");
        p.LabelItalic = true;
        p.Changed = true;
        drawing::drawingData().ViewerModified = true;
        QTest::keyClick(v.Pic1(), Qt::Key_Escape);
        EXPECT_FALSE(v.isVisible());
    });
    EXPECT_EQ(lastText(), "В графическом окне были внесены изменения. Сохранить эти изменения в таблицах?");
    EXPECT_EQ(grid.textMatrix(2, 6), "черный");
    EXPECT_EQ(grid.backColor(2, 6), 1u);
    EXPECT_EQ(grid.foreColor(2, 6), 0xFFFFFFu);
    EXPECT_EQ(grid.textMatrix(2, 9), "+");
    EXPECT_EQ(grid.textMatrix(1, 6), "красный"); // the unchanged row stays
    EXPECT_TRUE(doc().modified());
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("* - ")));
    EXPECT_TRUE(drawing::drawingData().DrawingPointArray.empty());
    for (const char* k : {"ViewLeft", "ViewTop", "ViewWidth", "ViewHeight", "ViewState"})
        EXPECT_FALSE(platform::SettingsStore::get(frame::ApplicationTitle, QStringLiteral("Settings"),
                                                  QString::fromLatin1(k), QString())
                         .isEmpty())
            << k;

    // Nothing restyled: no question when it closes.
    view([](viewer::frmView& v) { QTest::keyClick(v.Pic1(), Qt::Key_Escape); }, true);
    EXPECT_EQ(prompts().pending(), 0u);
}

// Points typed with their style columns empty draw no wall: the viewer's status says how many
// contours lack a line style and where it is set; a plan with its styles is only "Готово.".
// KVX_SHOTS names a folder for a picture of the viewer.
TEST_F(ViewCommand, ContoursWithoutALineStyleAreTold)
{
    selectTab("План");
    planPoints({{"1", "н1", "0", "0"}, {"1", "н2", "10", "0"}, {"1", "н3", "10", "10"}, {"1", "н1", "0", "0"}});
    bool opened = false;
    view([&](viewer::frmView& v) {
        opened = true;
        if (const QString shots = qEnvironmentVariable("KVX_SHOTS"); !shots.isEmpty()) {
            QApplication::processEvents();
            v.grab().save(shots + QStringLiteral("/viewer-status.png"));
        }
        EXPECT_EQ(v.SB2(3)->text(),
                  QStringLiteral("Тип линии не задан у 1 контура: без него линия не рисуется. Задайте его в столбце "
                                 "\"Тип линии\"."));
        QTest::keyClick(v.Pic1(), Qt::Key_Escape);
    });
    EXPECT_TRUE(opened);
}

// A registered raster whose picture cannot be read is deleted on Yes, and the plan opens
// without it; the project is modified.
TEST_F(ViewCommand, UnreadableRasterDeletedOnYes)
{
    selectTab("План");
    planPoints(twoPoints());
    document::RasterRecord& r =
        *document::RasterTable().find(doc().definitions().НомерРаздела(QStringLiteral("План")), 1);
    r.FileName = programFolder + QStringLiteral("/нет такого.jpg");
    r.Registered = true;
    r.WorldMaxX = r.WorldMaxY = 500;
    doc().setModified(false);
    prompts().answer(Answer::Yes);
    bool opened = false;
    view([&](viewer::frmView& v) {
        opened = true;
        EXPECT_EQ(v.SB2(3)->text(), "Готово.");
        EXPECT_FALSE(v.key(QStringLiteral("keyClose"))->isEnabled());
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(prompts().texts().front().startsWith(QStringLiteral("Произошла ошибка при открытии растра: ")));
    EXPECT_TRUE(prompts().texts().front().endsWith(QStringLiteral(" Удалить растр из раздела?")));
    EXPECT_EQ(prompts().shown().front().defaultButton, Answer::No);
    EXPECT_FALSE(r.Registered);
    EXPECT_TRUE(doc().modified());
}
