// Picking and restyling in the viewer, the pointer read-out, stepping from the status bar and
// the toolbar keys, in the program as started.
#include "viewer/viewer_fixture.h"

#include "frame/user_paths.h"
#include "platform/files.h"
#include "platform/text_codec.h"
#include "project/project_file.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include <cmath>
#include <optional>

using namespace kvx;
using platform::Answer;
using test::prompts;
using test::ViewCommand;

namespace {

// Four points of contour 1 and a connection line from the first to the third.
class ViewerInteraction : public ViewCommand {
protected:
    document::FlexGrid& fourPoints()
    {
        selectTab("План");
        document::FlexGrid& g = planPoints({{"1", "н1", "1000", "2000", "окружн.", "черный", "сплошная", "черный"},
                                            {"1", "н2", "1000", "2100", "окружн.", "черный", "сплошная", "черный"},
                                            {"1", "н3", "1100", "2100", "окружн.", "черный", "сплошная", "черный"},
                                            {"1", "н4", "1100", "2000", "окружн.", "черный", "сплошная", "черный"}});
        document::FlexGrid& lines = *doc().Элемент(document::elementCode(1, row("ЧУЛинии"))).grid();
        for (int c = 1; c <= 4; ++c)
            lines.setTextMatrix(1, c, QStringList{"1 | н1", "1 | н3", "пунктирная", "синий"}[c - 1]);
        doc().setModified(false);
        window->ЗаголовокОкна();
        return g;
    }

    static drawing::PointArray& points() { return drawing::drawingData().DrawingPointArray; }
    static drawing::LineArray& lines() { return drawing::drawingData().DrawingLineArray; }

    // Where the world point (h across, v up) lies on `Pic1`.
    static QPoint pixelOf(const viewer::frmView& v, double h, double up)
    {
        const QPointF o = v.pointerPosition({0, 0});
        const QPointF e = v.pointerPosition({100, 100});
        return {int(std::lround((h - o.x()) / (e.x() - o.x()) * 100)),
                int(std::lround((up - o.y()) / (e.y() - o.y()) * 100))};
    }

    // An item chosen by the user.
    static void choose(QComboBox* c, const QString& item)
    {
        const int i = c->findText(item, Qt::MatchExactly);
        ASSERT_GE(i, 0) << item.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }

    static void select(viewer::frmView& v, int point, int line)
    {
        v.SelectedPoint = point;
        v.SelectedLine = line;
        v.ShowSelectionStyle();
    }
};

} // namespace

// A new user's way: F5, a click on a point, "красный" from the colour picker; the caption is
// marked; closing with Да writes the colour into the point's cell, painted red.
TEST_F(ViewerInteraction, ClickRestyleAndKeep)
{
    document::FlexGrid& grid = fourPoints();
    prompts().answer(Answer::Yes);
    view([&](viewer::frmView& v) {
        EXPECT_EQ(v.windowTitle(), "План - Просмотр чертежа");
        QTest::mouseClick(v.Pic1(), Qt::LeftButton, {}, pixelOf(v, 2100, 1000));
        EXPECT_EQ(v.SelectedPoint, 1);
        EXPECT_EQ(v.SelectedLine, -1);
        EXPECT_TRUE(v.SB2(3)->text().startsWith(QStringLiteral("Точка №н2")));
        EXPECT_EQ(v.ICm1(0)->currentText(), "окружн.");
        EXPECT_EQ(v.ICm1(1)->currentText(), "черный");
        EXPECT_TRUE(v.ICm1(0)->isEnabled());
        EXPECT_FALSE(v.ICm1(2)->isEnabled());
        EXPECT_TRUE(v.key(QStringLiteral("keyItalic"))->isEnabled());
        EXPECT_FALSE(v.key(QStringLiteral("keyMetr"))->isEnabled());
        EXPECT_FALSE(drawing::drawingData().ViewerModified); // showing the pick restyles nothing

        choose(v.ICm1(1), QStringLiteral("красный"));
        EXPECT_EQ(points()[1].SymbolColour, "красный");
        EXPECT_EQ(v.windowTitle(), "План* - Просмотр чертежа");

        v.Pic1_MouseMove(0, 2000, 5000.125);
        EXPECT_EQ(v.SB2(1)->text(), "X = 5000,12 м");
        EXPECT_EQ(v.SB2(2)->text(), "Y = 2000 м");

        // A click on the third panel steps on to the next point.
        QTest::mouseClick(v.SB2(3), Qt::LeftButton);
        EXPECT_EQ(v.SelectedPoint, 2);
        EXPECT_TRUE(v.SB2(3)->text().startsWith(QStringLiteral("Точка №н3")));

        // A press and release without a drag picks and does nothing more; nothing is hit
        // inside the square, off its diagonal.
        QTest::mouseClick(v.Pic1(), Qt::LeftButton, {}, pixelOf(v, 2025, 1075));
        EXPECT_EQ(v.SelectedPoint, -1);
        EXPECT_EQ(v.SelectedLine, -1);
        EXPECT_EQ(v.SB2(3)->text(), "Готово.");
    });
    EXPECT_EQ(grid.textMatrix(2, 6), "красный");
    EXPECT_EQ(grid.backColor(2, 6), 0x0000FFu);
    EXPECT_EQ(grid.foreColor(2, 6), 0xFFFFFFu);
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("* - ")));
}

// The pickers show a stored style as the list knows it or as a value of its last item, and
// showing it changes no record.
TEST_F(ViewerInteraction, PickersShowTheSelection)
{
    fourPoints();
    view([&](viewer::frmView& v) {
        struct Case {
            const char* style;
            const char* colour;
            const char* symbol;
            const char* styleItem; // the item selected, its text as shown
            const char* styleText;
            const char* colourItem;
            const char* colourText;
            const char* symbolItem;
            const char* symbolText;
        };
        const Case cases[] = {
            {"1,5", "255", "2,5", "другая...", "1,5", "палитра...", "255", "радиус...", "2,5"},
            {"пунктирная", "СиНий", "ТОЧКА", "пунктирная", "пунктирная", "синий", "синий", "точка", "точка"},
            // Neither a name nor a width: the style picker stays as it was.
            {"abc", "синий", "окружн. 3", "пунктирная", "пунктирная", "синий", "синий", "окружн.", "окружн."},
        };
        for (const Case& c : cases) {
            points()[0].LineStyle = QString::fromUtf8(c.style);
            points()[0].LineColour = QString::fromUtf8(c.colour);
            points()[1].Symbol = QString::fromUtf8(c.symbol);
            points()[1].SymbolColour = QString::fromUtf8(c.colour);
            select(v, -1, 0); // the segment from point 0
            const auto item = [](QComboBox* b) { return b->itemText(b->currentIndex()); };
            EXPECT_EQ(item(v.ICm1(2)), QString::fromUtf8(c.styleItem)) << c.style;
            EXPECT_EQ(v.ICm1(2)->currentText(), QString::fromUtf8(c.styleText)) << c.style;
            EXPECT_EQ(item(v.ICm1(1)), QString::fromUtf8(c.colourItem)) << c.colour;
            EXPECT_EQ(v.ICm1(1)->currentText(), QString::fromUtf8(c.colourText)) << c.colour;
            select(v, 1, -1);
            EXPECT_EQ(item(v.ICm1(0)), QString::fromUtf8(c.symbolItem)) << c.symbol;
            EXPECT_EQ(v.ICm1(0)->currentText(), QString::fromUtf8(c.symbolText)) << c.symbol;
            EXPECT_EQ(item(v.ICm1(1)), QString::fromUtf8(c.colourItem)) << c.colour;
        }
        EXPECT_FALSE(drawing::drawingData().ViewerModified);
        for (const drawing::PointRecord& p : points())
            EXPECT_FALSE(p.Changed);
    });
}

// Every answer of the pickers' prompts: a value restyles and marks, Cancel or an empty answer
// changes nothing, not even the default width.
TEST_F(ViewerInteraction, PickerPromptAnswers)
{
    fourPoints();
    view([&](viewer::frmView& v) {
        struct Case {
            int picker;
            const char* item;
            std::optional<QString> input;
            std::optional<QColor> colour;
            const char* stored; // the field afterwards
            bool marked;
            const char* width; // the default width afterwards
        };
        const Case cases[] = {
            {0, "радиус...", QStringLiteral("3"), {}, "3", true, "0,5"},
            {0, "радиус...", std::nullopt, {}, "окружн.", false, "0,5"},
            {0, "радиус...", QStringLiteral("  "), {}, "окружн.", false, "0,5"},
            {0, "точка", {}, {}, "точка", true, "0,5"},
            {1, "палитра...", {}, QColor(255, 0, 0), "255", true, "0,5"},
            {1, "палитра...", {}, std::nullopt, "черный", false, "0,5"},
            {2, "другая...", QStringLiteral("0,7"), {}, "0,7", true, "0,7"},
            {2, "другая...", std::nullopt, {}, "сплошная", false, "0,5"},
            {2, "другая...", QString(), {}, "сплошная", false, "0,5"},
            {2, "сплошная", {}, {}, "сплошная", true, "0,5"}, // the same value still marks
        };
        for (const Case& c : cases) {
            drawing::PointRecord& p = points()[0];
            p.Symbol = QStringLiteral("окружн.");
            p.SymbolColour = QStringLiteral("черный");
            p.LineStyle = QStringLiteral("сплошная");
            p.Changed = false;
            frame::userPaths().sTxtLineW = QStringLiteral("0,5");
            drawing::drawingData().ViewerModified = false;
            v.ЗаголовокОкна();
            select(v, c.picker == 2 ? -1 : 0, c.picker == 2 ? 0 : -1);
            if (QString::fromUtf8(c.item).endsWith(QStringLiteral("...")))
                c.picker == 1 ? prompts().answerColour(c.colour) : prompts().answerInput(c.input);
            choose(v.ICm1(c.picker), QString::fromUtf8(c.item));
            const QString& field = c.picker == 0 ? p.Symbol : c.picker == 1 ? p.SymbolColour : p.LineStyle;
            const std::string what = std::string(c.item) + " " + c.input.value_or(QStringLiteral("-")).toStdString();
            EXPECT_EQ(field, QString::fromUtf8(c.stored)) << what;
            EXPECT_EQ(p.Changed, c.marked) << what;
            EXPECT_EQ(drawing::drawingData().ViewerModified, c.marked) << what;
            EXPECT_EQ(v.windowTitle().contains(QStringLiteral("* - ")), c.marked) << what;
            EXPECT_EQ(frame::userPaths().sTxtLineW, QString::fromUtf8(c.width)) << what;
        }
        EXPECT_EQ(prompts().shown().back().text, "Введите толщину линии в миллиметрах:");
        EXPECT_EQ(prompts().shown().back().file.fileName, "0,5");
        prompts().answer(Answer::No); // the restyling is not kept
    });
}

// The label keys and the pickers act only on an element they serve; typing into the style
// picker takes a width only.
TEST_F(ViewerInteraction, LabelKeysAndTypingNeedTheirElement)
{
    fourPoints();
    view([&](viewer::frmView& v) {
        const int connection = int(points().size()); // P + 1: the first connection line
        ASSERT_EQ(lines().size(), 1u);
        struct Case {
            const char* key;
            int point, line;
            bool changes;
        };
        const Case cases[] = {
            {"keyItalic", -1, -1, false},      {"keyUnder", -1, -1, false},
            {"keyMetr", -1, -1, false},        {"keyItalic", -1, connection, false},
            {"keyMetr", 2, -1, false},         {"keyMetr", -1, 0, false}, // a contour segment has no length label
            {"keyItalic", 2, -1, true},        {"keyUnder", 2, -1, true},
            {"keyMetr", -1, connection, true},
        };
        for (const Case& c : cases) {
            for (drawing::PointRecord& p : points())
                p.Changed = false;
            lines()[0].Changed = lines()[0].LabelLength = false;
            drawing::drawingData().ViewerModified = false;
            v.SelectedPoint = c.point;
            v.SelectedLine = c.line;
            QAction* k = v.key(QString::fromLatin1(c.key));
            k->setEnabled(true); // as the pick left it, or stepping past it
            k->setChecked(false);
            k->trigger();
            const bool changed = c.point >= 0 ? points()[2].Changed : c.line >= 0 && lines()[0].Changed;
            EXPECT_EQ(changed, c.changes) << c.key << " " << c.point << " " << c.line;
            EXPECT_EQ(drawing::drawingData().ViewerModified, c.changes) << c.key << " " << c.point << " " << c.line;
        }
        EXPECT_TRUE(lines()[0].LabelLength);
        EXPECT_TRUE(points()[2].LabelUnderline);

        // Nothing picked: a chosen colour restyles nothing.
        drawing::drawingData().ViewerModified = false;
        v.SelectedPoint = v.SelectedLine = -1;
        choose(v.ICm1(1), QStringLiteral("красный"));
        EXPECT_FALSE(drawing::drawingData().ViewerModified);

        // Typed widths: 0 and a word are none; 1,5 is one.
        v.SelectedLine = connection;
        for (const char* typed : {"0", "толстая", "1,5"}) {
            v.ICm1(2)->setEditText(QString::fromUtf8(typed));
            v.ICm1_Change(2);
        }
        EXPECT_EQ(lines()[0].LineStyle, "1,5");
        EXPECT_TRUE(lines()[0].Changed);
        EXPECT_TRUE(drawing::drawingData().ViewerModified);
        prompts().answer(Answer::No);
    });
}

// Every key of the toolbar runs a command of the window's table; the design's "keyHand",
// "keyReg" and "keyPoint" change nothing and say in the status bar what does their work.
TEST_F(ViewerInteraction, EveryKeyRunsFromTheWindowsTable)
{
    fourPoints();
    view([&](viewer::frmView& v) {
        for (const QAction* a : v.Toolbar1()->actions()) {
            if (!a->isSeparator()) {
                EXPECT_TRUE(v.commands().has(a->objectName())) << a->objectName().toStdString();
            }
        }
        drawing::drawingData().ViewerModified = false;
        const float zoom = v.ZoomFactor;
        prompts().clear();
        const std::pair<const char*, const char*> told[] = {{"keyHand", "Чертеж перемещается мышью"},
                                                            {"keyReg", "Растр регистрируется при вставке"},
                                                            {"keyPoint", "Точки вводятся в таблицу раздела"}};
        for (const auto& [key, text] : told) {
            v.Toolbar1_ButtonClick(QString::fromLatin1(key));
            EXPECT_TRUE(v.SB2(3)->text().startsWith(QString::fromUtf8(text))) << v.SB2(3)->text().toStdString();
        }
        EXPECT_TRUE(prompts().texts().isEmpty());
        EXPECT_FALSE(drawing::drawingData().ViewerModified);
        EXPECT_EQ(v.ZoomFactor, zoom);
    });
}

// "keyClose" on a raster registered in the project file: the sheet and missing-raster warnings,
// No keeps it, Yes deletes it and marks the project, not the drawing.
TEST_F(ViewerInteraction, RasterDeletion)
{
    const QString pictures = programFolder + QStringLiteral("/Растры");
    QDir().mkpath(pictures);
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(pictures + QStringLiteral("/план.bmp")));
    const QString path = test::freshFolder(QStringLiteral("files")) + QStringLiteral("/растр.kvx");
    ASSERT_TRUE(platform::Files().writeBytesAtomically(
        path, platform::TextCodec::encodeLines(
                  {QStringLiteral("\"Сорвин:DovAdevEvevedize\",\"583\",\"1.0.0\""),
                   QStringLiteral("\"Раздел\",\"План\",\"1\",\"1\""),
                   QStringLiteral("\"Титульный\",\"1\",\"МПВерсияXML\",\"Версия 06\""),
                   QStringLiteral("\"Растр\",\"План\",\"1\",\"20\",\"40\",\"990\",\"1110\",\"1990\",\"2110\",\"1000\","
                                  "\"2000\",\"10\",\"10\",\"1100\",\"2100\",\"20\",\"40\",\"план.bmp\"")})));
    bool converted = false;
    ASSERT_TRUE(project::Открыть(doc(), path, converted).opened);
    const int plan = doc().definitions().НомерРаздела(QStringLiteral("План"));
    ASSERT_TRUE(document::RasterTable().find(plan, 1)->Registered);
    fourPoints();

    prompts().answer(Answer::Ok).answer(Answer::No).answer(Answer::Yes).answer(Answer::Ok);
    view([&](viewer::frmView& v) {
        ASSERT_TRUE(v.key(QStringLiteral("keyClose"))->isEnabled());
        v.WholeDrawingShown = false; // as a sheet of the drawing shows
        v.key(QStringLiteral("keyClose"))->trigger();
        EXPECT_EQ(prompts().shown().back().text, "Выделен лист чертежа, поэтому функция удаления растра не выполнима. "
                                                 "Выберите в поле со списком \"Весь чертеж\".");
        EXPECT_TRUE(document::RasterTable().find(plan, 1)->Registered);
        v.WholeDrawingShown = true;
        v.key(QStringLiteral("keyClose"))->trigger();
        EXPECT_EQ(prompts().shown().back().text, "Удалить растр из данного раздела?");
        EXPECT_EQ(prompts().shown().back().defaultButton, Answer::No);
        EXPECT_EQ(prompts().shown().back().icon, platform::MessageIcon::Question);
        EXPECT_TRUE(document::RasterTable().find(plan, 1)->Registered);
        EXPECT_FALSE(doc().modified());

        v.key(QStringLiteral("keyClose"))->trigger();
        EXPECT_FALSE(document::RasterTable().find(plan, 1)->Registered);
        EXPECT_TRUE(doc().modified());
        EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("* - ")));
        EXPECT_FALSE(drawing::drawingData().ViewerModified);
        EXPECT_EQ(v.windowTitle(), "План - Просмотр чертежа");

        v.key(QStringLiteral("keyClose"))->trigger();
        EXPECT_EQ(prompts().shown().back().text,
                  "В этот раздел растр не был вставлен, поэтому функция удаления растра не выполнима.");
        EXPECT_EQ(prompts().shown().back().icon, platform::MessageIcon::Warning);
    });
    EXPECT_EQ(prompts().pending(), 0u);
}
