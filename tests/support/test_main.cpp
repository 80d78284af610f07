#include "support/test_env.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace kvx::test::detail {
void prepareEnvironment();
void installPrompts();
}

int main(int argc, char** argv)
{
    kvx::test::detail::prepareEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    kvx::test::detail::installPrompts();
    return RUN_ALL_TESTS();
}
