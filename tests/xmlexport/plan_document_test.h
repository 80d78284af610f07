#pragma once
// The fixture of the tests that write and read a plan's electronic document with the program's
// project: the built-in definitions, and the published schemas as the user's schema folder.

#include "export_projects.h"
#include "frame/names.h"
#include "platform/settings_store.h"
#include "support/test_env.h"
#include "xmlexport/xml_export.h"

#include <gtest/gtest.h>

namespace kvx::test {

class PlanDocumentTest : public testing::Test {
protected:
    static void SetUpTestSuite() { definitions::definitions().LoadDefinitionTables(); }

    void SetUp() override
    {
        platform::SettingsStore::save(frame::ApplicationTitle, QStringLiteral("Settings"), xmlexport::SchemaFolderKey,
                                      referenceDir() + QStringLiteral("/schemas"));
    }

    static document::Document& doc() { return document::document(); }
    ProjectFiller fill{doc()};
};

} // namespace kvx::test
