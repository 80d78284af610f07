#pragma once
// The plan section at its 300-copy limit, each copy's point table holding `points` rows of
// number, X and Y: the large project of the project-file and export benchmarks.
#include "definitions/definition_store.h"
#include "document/document.h"

namespace kvx::bench {

// The program's document as a new version-06 project with one added copy of "План"; the
// section's index.
inline int freshVersion6Plan()
{
    definitions::DefinitionStore& defs = definitions::definitions();
    if (defs.SectionKeys.isEmpty())
        defs.LoadDefinitionTables();
    defs.applySchemaVersion(6);
    document::Document& doc = document::document();
    doc.unload();
    const int plan = defs.НомерРаздела(QStringLiteral("План"));
    doc.sectionCopies().setAdded(plan, 1, true);
    doc.sectionCopies().setCopyCount(plan, 1);
    doc.buildCopies();
    return plan;
}

inline void addPlanCopiesWithPoints(document::Document& doc, int points)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const int plan = defs.НомерРаздела(QStringLiteral("План"));
    const int table = defs.НомерЗакладки(QStringLiteral("ЧУТочки"));
    const int number = defs.НомерГрафы(QStringLiteral("ЧУТочки"), QStringLiteral("ЧУНомерТочки"));
    const int x = defs.НомерГрафы(QStringLiteral("ЧУТочки"), QStringLiteral("ЧУX"));
    const int y = defs.НомерГрафы(QStringLiteral("ЧУТочки"), QStringLiteral("ЧУY"));
    auto& sections = doc.sectionCopies();
    sections.setCopyCount(plan, 300);
    for (int c = 1; c <= 300; ++c)
        sections.setAdded(plan, c, true);
    doc.buildCopies();
    for (int c = 1; c <= 300; ++c) {
        document::FlexGrid* g = doc.Элемент(document::elementCode(c, table)).grid();
        g->setRows(points + 1);
        for (int r = 1; r <= points; ++r) {
            g->setTextMatrix(r, number, QStringLiteral("н%1").arg(r));
            g->setTextMatrix(r, x, QStringLiteral("%1,%2").arg(400000 + r * 3).arg(r % 100, 2, 10, QChar(u'0')));
            g->setTextMatrix(r, y, QStringLiteral("%1,%2").arg(2200000 + c).arg(r % 97, 2, 10, QChar(u'0')));
        }
    }
}

} // namespace kvx::bench
