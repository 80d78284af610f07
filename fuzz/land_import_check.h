#pragma once
// The parcel readers of every entry and the first-generation land import end to end on any
// document, with the choices drawn from the document's bytes: a reader plans only writes
// that hold points and counts no more objects without points than it read; a cancelled
// choice plans nothing; an import that does not succeed leaves the project as it was, and one
// that succeeds has written into the point table.

#include "fuzz_check.h"
#include "fuzz_project.h"
#include "import/extracts/land_frame.h"
#include "import/extracts/parcel_import.h"
#include "import/extracts/united_members.h"
#include "platform/scripted_prompts.h"

#include <QHash>

#include <cstdint>

namespace land_import_check {

using namespace kvx;
using namespace kvx::import_extracts;

// The choices of a run, bit by bit from a hash of the input.
struct Script {
    uint32_t bits;
    bool bit(int i) const { return (bits >> (i % 32)) & 1u; }
    // The positions ticked among n: those whose bit is set, all of them when bit 0 is set.
    QList<int> ticks(qsizetype n, int salt) const
    {
        QList<int> out;
        for (int i = 0; i < n && i < 64; ++i)
            if (bit(0) || bit(i + salt))
                out << i;
        return out;
    }
};

inline void scriptChoices(const Script& s, bool partsCancelled)
{
    choiceDialogHook() = [s, partsCancelled](ParcelChoiceGlobals& c) {
        if (c.PartChoiceMode) {
            c.DialogAccepted = !partsCancelled;
            c.PartChoicePositions = s.ticks(c.PartChoiceList.size(), 7);
            return;
        }
        QList<ChoiceItem> chosen;
        for (int i : s.ticks(c.ParcelChoiceList.size(), 3))
            chosen << c.ParcelChoiceList[i];
        c.ParcelChoiceList = chosen;
        c.SeparateTabsFlag = s.bit(1);
        c.PartOption = short(s.bits % 3);
        c.ImportCoordinatesFlag = !s.bit(2);
        c.DialogAccepted = true;
    };
}

inline void checkReaders(const platform::XmlDocument& document, const Script& s)
{
    ParcelChoiceGlobals g;
    for (LandEntry entry : {LandEntry::Old, LandEntry::New, LandEntry::Other, LandEntry::Newest}) {
        for (bool cancel : {false, true}) {
            scriptChoices(s, cancel);
            g.PartOption = short((s.bits >> 4) % 3);
            g.SeparateTabsFlag = s.bit(5);
            g.UnitedLandUseFlag = s.bit(6);
            g.ImportCoordinatesFlag = !s.bit(7);
            LandReading reading{entry, g};
            const QList<ChoiceItem> offer = listParcels(document, entry == LandEntry::Newest);
            for (qsizetype i = 0; i < offer.size() && i < 32; ++i) {
                LandImportPlan plan;
                const bool read = entry == LandEntry::New
                                      ? ReadParcelContours(offer[i].node, reading, WriteCopy::NewAfterWritten, plan)
                                      : ReadParcelSpatial(offer[i].node, reading, WriteCopy::NewAfterWritten, plan);
                CHECK(read || (plan.writes.isEmpty() && plan.objectsRead == 0));
                CHECK(plan.objectsWithoutPoints >= 0 && plan.objectsWithoutPoints <= plan.objectsRead);
                CHECK(plan.writes.size() <= 1);
                for (const PlannedWrite& w : plan.writes)
                    CHECK(!w.buffer.DrawingPointArray.empty() && w.copy == WriteCopy::NewAfterWritten);
                LandImportPlan members;
                ReadCompositionIfUnited(offer[i].node, reading, members);
                CHECK(!cancel || members.writes.isEmpty());
                CHECK(members.writes.size() == members.objectsRead - members.objectsWithoutPoints);
                for (const PlannedWrite& w : members.writes)
                    CHECK(!w.buffer.DrawingPointArray.empty() && w.copy == WriteCopy::New);
            }
        }
    }
    choiceDialogHook() = {};
}

// What an import changes: the cells of every present copy's point table, the copies and the
// modified flag.
inline QString tables(document::Document& doc, const QString& key, const QString& table)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const int section = defs.НомерРаздела(key);
    const int row = defs.НомерЗакладки(table);
    QString out = QString::number(doc.sectionCopies().copyCount(section)) + u'|';
    for (int copy = 1; copy <= doc.sectionCopies().copyCount(section); ++copy) {
        if (!doc.sectionCopies().added(section, copy))
            continue;
        if (const document::FlexGrid* g = doc.Элемент(document::elementCode(copy, row)).grid())
            for (int r = 1; r < g->rows(); ++r)
                for (int c = 1; c <= 4; ++c)
                    out += g->textMatrix(r, c) + u';';
        out += u'/';
    }
    return out;
}

inline void checkImport(const platform::XmlDocument& document, FuzzProject& project, const Script& s)
{
    for (int version : {3, 6}) {
        const ContourTargets targets = landContourTargets(version);
        const qsizetype target =
            version == 6 && s.bit(8) ? targets.SectionKeys.indexOf(QStringLiteral("Построения")) : 0;
        const QString key = targets.SectionKeys.value(target);
        const QString table = targets.PointTableIds.value(target);
        project.start(version);
        project.addCopy(key, 1);
        document::Document& doc = *project.doc;
        if (s.bit(9)) {
            document::FlexGrid* g =
                doc.Элемент(document::elementCode(1, doc.definitions().НомерЗакладки(table))).grid();
            if (g) {
                g->setRows(2);
                g->setTextMatrix(1, 1, QStringLiteral("до"));
            }
        }
        doc.setModified(false);
        const QString before = tables(doc, key, table);

        // Only the point-table question is answered; the warnings take their default.
        platform::ScriptedPrompts prompts;
        prompts.onUnexpected = [](const QString&) {};
        const platform::Answer answers[] = {platform::Answer::Yes, platform::Answer::No, platform::Answer::Cancel};
        if (s.bit(9))
            prompts.answer(answers[(s.bits >> 10) % 3]);
        drawing::InsertionOptions options;
        drawing::ImportedGeometryStyle style;
        LandDialogs dialogs{options, style, {}, {}, {}, {}};
        dialogs.insertionOptions = [&s](document::Document&, drawing::InsertionOptions&) {
            return !s.bit(12) || !s.bit(13);
        };
        dialogs.styles = [](drawing::ImportedGeometryStyle& st) { st.StyleConfirmedFlag = true; };
        scriptChoices(s, s.bit(14) && s.bit(15));
        ImportContext ctx{doc, prompts, {}, {key, 1}};
        const LandEntryRun run = landEntryRun({ExtractImporter::LandOld, false, LandKind::TerritoryPlan, {}});
        const ImportResult r = RunLandImportFrame(ctx, document, run, dialogs);
        const QString after = tables(doc, key, table);
        if (r.succeeded()) {
            CHECK(doc.modified() && after != before);
        } else {
            CHECK(!r.changed && !doc.modified() && after == before);
        }
        choiceDialogHook() = {};
    }
}

inline void check(const platform::XmlDocument& document, const QByteArray& bytes)
{
    static FuzzProject project;
    const Script s{uint32_t(qHash(bytes, 43))};
    checkReaders(document, s);
    checkImport(document, project, s);
}

} // namespace land_import_check
