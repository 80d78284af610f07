#pragma once
// The project a fuzz target fills: the built-in definitions and a document of its own, made
// anew for a version at every input.
#include "definitions/definition_store.h"
#include "document/document.h"

#include <memory>

struct FuzzProject {
    kvx::definitions::DefinitionStore defs;
    std::unique_ptr<kvx::document::Document> doc;

    FuzzProject()
    {
        defs.LoadDefinitionTables();
        doc = std::make_unique<kvx::document::Document>(defs);
    }
    // A new project of the version: the copies of its starting set, no calculated values.
    void start(int version)
    {
        defs.applySchemaVersion(version);
        doc->unload();
        doc->calculatedValues().clear();
        doc->buildCopies();
    }
    void addCopy(const QString& sectionKey, int copy)
    {
        const int s = defs.НомерРаздела(sectionKey);
        if (s < 0)
            return;
        doc->sectionCopies().setAdded(s, copy, true);
        if (doc->sectionCopies().copyCount(s) < copy)
            doc->sectionCopies().setCopyCount(s, copy);
        doc->buildCopy(s, copy);
    }
};
