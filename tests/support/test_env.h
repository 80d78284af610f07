#pragma once
// Test environment: every test executable runs with a fresh program, config and data folder,
// on the offscreen platform, with scripted prompts that fail the test on an unexpected prompt.

#include "platform/scripted_prompts.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>

namespace kvx::test {

// The scripted prompts installed for the running test (emptied before each test).
platform::ScriptedPrompts& prompts();

// A new empty folder under the run's temporary root.
QString freshFolder(const QString& hint = QStringLiteral("t"));

// The temporary root of this run.
QString tempRoot();

// ../shared/reference beside the checkout (the published schemas), or $KVX_REFERENCE_DIR.
QString referenceDir();
// Empty when referenceDir() exists; otherwise why a test that reads it cannot run.
std::string missingReference();
// The run is a CI run (CI=true), where every test must run.
bool underCi();
// The project's source folder.
QString sourceDir();

} // namespace kvx::test

// The first statement of a test that reads the published schemas: without them the test is
// skipped, except under CI, where it fails.
#define KVX_REQUIRE_REFERENCE()                                                                                        \
    if (const std::string kvxMissing = ::kvx::test::missingReference(); kvxMissing.empty()) {                          \
    } else if (::kvx::test::underCi())                                                                                 \
        FAIL() << kvxMissing;                                                                                          \
    else                                                                                                               \
        GTEST_SKIP() << kvxMissing
