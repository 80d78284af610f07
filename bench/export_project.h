#pragma once
// The project of the electronic-document benchmarks: the plan section at its 300-copy limit
// with 100 points each (as BM_OpenProject), plus 300 copies of "Характеристики" (address, area,
// purpose, floor) and 300 of "Части" with 5 parts each; built once a run.
#include "definitions/definition_store.h"
#include "document/document.h"
#include "plan_points.h"
#include "xmlexport/export_projects.h"

#include <memory>

namespace kvx::bench {

struct ExportProject {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;

    ExportProject()
    {
        defs.LoadDefinitionTables();
        defs.applySchemaVersion(6);
        doc = std::make_unique<document::Document>(defs);
        addPlanCopiesWithPoints(*doc, 100);
        test::ProjectFiller fill(*doc);
        fill.version06Title();
        for (int c = 1; c <= 300; ++c) {
            fill.version06Flat(c, QString::number(30 + c % 50) + QStringLiteral(",5"));
            fill.version06Parts(c, c, 5);
        }
    }
};

inline ExportProject& exportProject()
{
    static ExportProject p;
    return p;
}

} // namespace kvx::bench
