// Random bytes as the nested-record editor's grid-size file: read as the window reads it, they
// change nothing but the current heights of fields the window has, and of those only the ones
// a "Размер" line names; and the current widths of shown columns, within 0 to 100.
#include "document/column_widths.h"
#include "frame/stored_text.h"
#include "fuzz_check.h"
#include "nested-editor/nested_record.h"
#include "platform/text_codec.h"

#include <cstdint>

using namespace kvx;

namespace {

// Builds one record of the field table. Cells not set here stay empty, and the apostrophe after
// the join ends the last cell too, so records can be added end to end and each still holds exactly
// Width cells.
QString field(const char* id, const char* kind, const char* height)
{
    QStringList r(nested_editor::field::Width);
    r[nested_editor::field::sRM] = QStringLiteral("Document");
    r[nested_editor::field::sIM] = QString::fromUtf8(id);
    r[nested_editor::field::sEM] = QString::fromUtf8(kind);
    r[nested_editor::field::iHM] = QString::fromUtf8(height);
    return r.join(u'\'') + u'\'';
}

// Same layout for a column record. Every column made here belongs to the table field
// "Document/AppliedFiles", so state() has to define that field as well.
QString column(const char* id, const char* width)
{
    QStringList r(nested_editor::column::Width);
    r[nested_editor::column::sZtM] = QStringLiteral("Document");
    r[nested_editor::column::sRtM] = QStringLiteral("Document/AppliedFiles");
    r[nested_editor::column::sItM] = QString::fromUtf8(id);
    r[nested_editor::column::iWtM] = QString::fromUtf8(width);
    return r.join(u'\'') + u'\'';
}

// The record under test with the baseline its store is compared with and reset to.
struct State {
    nested_editor::RecordTables tables;
    std::unique_ptr<nested_editor::NestedRecord> record;
    definitions::FieldDefinitionTable before;
    QList<int> widthsBefore;

    State()
    {
        // No user's file: the heights start as built in.
        qputenv("KVX_PROGRAM_DIR", "/nonexistent/kvx-fuzz-program");
        // One field has the keyword "Размер" inside its own identifier. The third column starts at
        // -1, the value the checks below treat as a column not shown.
        tables = nested_editor::RecordTables::fromTexts(
            field("Document/Name", "Текст", "1") + field("Document/Note", "Текст", "3")
                + field("Document/AppliedFiles", "Таблица", "5") + field("Document/Размер", "Текст", "1"),
            column("Document/AppliedFiles/@Kind", "40") + column("Document/AppliedFiles/@Name", "60")
                + column("Document/AppliedFiles/@Hidden", "-1"),
            {});
        nested_editor::NestedEditorParameters p;
        p.sRVers = QStringLiteral("Document");
        record = std::make_unique<nested_editor::NestedRecord>(p, tables);
        record->DefineRecordKinds();
        // Copied once DefineRecordKinds has run and before any input is applied.
        before = record->definitions().fields();
        widthsBefore = record->definitions().ColumnWidthPercent;
    }
};

State& state()
{
    static State s;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    State& s = state();
    definitions::DefinitionStore& defs = s.record->definitions();
    // The store outlives a run, so heights and widths go back to the baseline first. Otherwise a
    // height set by an earlier input would look like a change that no line of this one names.
    defs.FieldSizeCurrent = s.before.FieldSizeCurrent;
    defs.ColumnWidthPercent = s.widthsBefore;
    const QStringList lines =
        platform::TextCodec::decodeLines(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    defs.applyFieldSizeLines(lines);
    document::applyColumnWidthLines(defs, lines, true);
    CHECK(defs.ColumnWidthPercent.size() == s.widthsBefore.size());
    for (int k = 0; k < int(s.widthsBefore.size()); ++k) {
        // With starting widths 40, 60 and -1, the first two may end anywhere from 0 to 100, while
        // the third must still be -1.
        if (s.widthsBefore[k] == -1)
            CHECK(defs.ColumnWidthPercent[k] == -1);
        else
            CHECK(defs.ColumnWidthPercent[k] >= 0 && defs.ColumnWidthPercent[k] <= 100);
    }

    // The row and size checks come before the loop, which reads both height lists by the same
    // index.
    CHECK(defs.fieldRowCount() == s.before.rowCount());
    CHECK(defs.FieldId == s.before.FieldId);
    CHECK(defs.FieldSizeDefault == s.before.FieldSizeDefault);
    CHECK(defs.FieldLayoutSize == s.before.FieldLayoutSize);
    CHECK(defs.FieldSizeCurrent.size() == s.before.FieldSizeCurrent.size());
    for (int r = 0; r < defs.fieldRowCount(); ++r) {
        // Only a changed height needs a line. A line that names a field and leaves its height
        // alone is accepted.
        if (defs.FieldSizeCurrent[r] == s.before.FieldSizeCurrent[r])
            continue;
        bool named = false;
        for (const QString& line : lines) {
            const QStringList f = frame::SplitQuotedStrings(line);
            // A line split into Размер, document/name and 4 names "Document/Name": the keyword
            // must match exactly, the identifier in any case. The third part must be present, but
            // its value is not compared with the new height.
            named = named
                    || (f.size() >= 3 && f[0] == u"Размер" && f[1].compare(defs.FieldId[r], Qt::CaseInsensitive) == 0);
        }
        CHECK(named);
    }
    return 0;
}
