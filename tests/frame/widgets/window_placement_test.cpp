#include "frame/widgets/window_placement.h"

#include "frame/names.h"
#include "platform/settings_store.h"

#include <QHash>
#include <QWidget>
#include <gtest/gtest.h>

using namespace kvx::frame;

namespace {

// 1920 x 1040 pixels at 15 twips per pixel.
const TwipsArea Primary{0, 0, 28800, 15600};
// A second monitor to the right of it.
const TwipsArea Second{28800, 0, 57600, 15600};

FormPlacement restore(const QHash<QString, QString>& stored, const TwipsArea& nearest = Primary)
{
    return restoredPlacement(
        [&](const QString& key) -> std::optional<QString> {
            if (!stored.contains(key))
                return std::nullopt;
            return stored.value(key);
        },
        QStringLiteral("Main"), Primary, [&](const FormPlacement&) { return nearest; });
}

} // namespace

TEST(WindowPlacement, PixelsToTwips)
{
    EXPECT_EQ(PixelRectToTwips(QRect(0, 0, 1920, 1040), 15, 15), Primary);
    EXPECT_EQ(PixelRectToTwips(QRect(10, 20, 100, 50), 15, 12), (TwipsArea{150, 240, 1650, 840}));
}

TEST(WindowPlacement, FitsWithin120Twips)
{
    struct Case {
        TwipsArea window;
        bool fits;
    };
    const Case cases[] = {
        {{0, 0, 28800, 15600}, true},       {{-120, -120, 28920, 15720}, true},  // limits included
        {{1000, 1000, 28900, 5000}, true},                                       // the right edge 100 beyond
        {{1000, 1000, 28930, 5000}, false},                                      // 130 beyond
        {{-121, 0, 1000, 1000}, false},     {{30000, 1000, 40000, 5000}, false}, // on a monitor that is gone
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacementFitsWorkArea(c.window, Primary), c.fits) << c.window.left << " " << c.window.right;
}

TEST(WindowPlacement, RestoreRule)
{
    const FormPlacement firstStart{2880, 1560, 23040, 12480, 0};
    EXPECT_EQ(restore({}), firstStart);

    // Minimised reopens normal at the stored place; maximised stays maximised.
    const QHash<QString, QString> stored = {
        {"MainLeft", "1500"}, {"MainTop", "900"}, {"MainWidth", "12000"}, {"MainHeight", "8000"}, {"MainState", "1"}};
    EXPECT_EQ(restore(stored), (FormPlacement{1500, 900, 12000, 8000, 0}));
    QHash<QString, QString> maximised = stored;
    maximised["MainState"] = "2";
    EXPECT_EQ(restore(maximised).state, 2);

    // Stored on the second monitor, which is gone: inside the nearest one, 10 % in, 80 % large.
    QHash<QString, QString> gone = stored;
    gone["MainLeft"] = "31000";
    EXPECT_EQ(restore(gone, Primary), firstStart);
    // Still there: it stays.
    EXPECT_EQ(restore(gone, Second).left, 31000);

    // A decimal comma of another locale reads; a text that is no number gives the fixed place.
    QHash<QString, QString> comma = stored;
    comma["MainWidth"] = "12000,5";
    EXPECT_DOUBLE_EQ(restore(comma).width, 12000.5);
    QHash<QString, QString> bad = stored;
    bad["MainWidth"] = "abc";
    EXPECT_EQ(restore(bad), FallbackPlacement);
    bad = stored;
    bad["MainState"] = "";
    EXPECT_EQ(restore(bad), FallbackPlacement);
}

TEST(WindowPlacement, SavedAndRestoredThroughTheSettings)
{
    QWidget w;
    w.setGeometry(100, 80, 640, 480);
    SaveFormPlacement(&w, QStringLiteral("View"));
    const double tx = twipsPerPixelX();
    EXPECT_EQ(
        kvx::platform::SettingsStore::get(ApplicationTitle, QStringLiteral("Settings"), QStringLiteral("ViewWidth")),
        QString::number(std::lround(640 * tx)));
    EXPECT_EQ(
        kvx::platform::SettingsStore::get(ApplicationTitle, QStringLiteral("Settings"), QStringLiteral("ViewState")),
        QStringLiteral("0"));

    QWidget again;
    RestoreFormPlacement(&again, QStringLiteral("View"));
    EXPECT_EQ(again.geometry(), QRect(100, 80, 640, 480));
    EXPECT_FALSE(again.windowState() & Qt::WindowMinimized);
}
