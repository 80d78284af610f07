#pragma once
// Test environment: every test executable runs with a fresh program, config and data folder,
// on the offscreen platform, with scripted prompts that fail the test on an unexpected prompt.

#include "platform/scripted_prompts.h"

#include <QString>

namespace kvx::test {

// The scripted prompts installed for the running test (emptied before each test).
platform::ScriptedPrompts& prompts();

// A new empty folder under the run's temporary root.
QString freshFolder(const QString& hint = QStringLiteral("t"));

// The temporary root of this run.
QString tempRoot();

// ../shared/reference beside the checkout (the published schemas).
QString referenceDir();
// The project's source folder.
QString sourceDir();

} // namespace kvx::test
