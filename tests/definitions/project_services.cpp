// The migration and the derived fields run here with the services the program registers at start-up.
#include "address/services.h"
#include "xmldoc/services.h"

#include <gtest/gtest.h>

namespace {

class Services : public ::testing::Environment {
    void SetUp() override
    {
        kvx::xmldoc::registerServices();
        kvx::address::registerServices();
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new Services);

} // namespace
