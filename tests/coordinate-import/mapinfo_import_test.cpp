/*
 * Runs the MapInfo import command and checks that it answers with a single information message,
 * which points the user to MIF/MID export.
 */
#include "coordinate-import/services.h"

#include "frame/commands.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

TEST(MapInfoImport, SaysHowToBringTheObjectsIn)
{
    // The command is looked up by its name, so the services are registered first.
    kvx::coordinate_import::registerServices();
    // Set beforehand, because the message needs its answer during the call.
    kvx::test::prompts().answer(kvx::platform::Answer::Ok);
    EXPECT_TRUE(kvx::frame::runCommandOrReport(QStringLiteral("ImpMI"), QStringLiteral("Импорт координат из MapInfo")));
    ASSERT_EQ(kvx::test::prompts().shown().size(), 1u);
    EXPECT_EQ(kvx::test::prompts().shown()[0].icon, kvx::platform::MessageIcon::Information);
    EXPECT_EQ(kvx::test::prompts().texts(),
              QStringList(QStringLiteral("Импорт координат из MapInfo недоступен: программа MapInfo Professional не "
                                         "работает в Linux. Экспортируйте объекты из MapInfo в формат MIF/MID и "
                                         "выполните \"Импорт координат...\".")));
}
