// Random texts as a default-table file ("tabl.txt", "tabl03.txt", the nested editor's
// "tablM.txt"): read into its tables, applied to a new project of every version, and as
// "tablM.txt" in the program folder to a new record of each kind (СоздатьФайл). Nothing
// crashes; every table read names a field or holds rows; the tables stay within their bound,
// and their caption rows untouched.
#include "document/flex_grid.h"
#include "fuzz_check.h"
#include "fuzz_program.h"
#include "fuzz_project.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/record_fixture.h"
#include "nested-editor/records/record_commands.h"
#include "platform/program_folder.h"
#include "platform/text_codec.h"
#include "project/new_project.h"

#include <cstdint>

using namespace kvx;

namespace {

QHash<int, QStringList> captionsOf(document::Document& doc)
{
    QHash<int, QStringList> out;
    doc.forEachGrid([&](int code, document::FlexGrid& g) {
        QStringList row0;
        for (int c = 0; c < g.cols(); ++c)
            row0 << g.textMatrix(0, c);
        out.insert(code, row0);
    });
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 20000)
        return 0;
    fuzzProgramPrompts().clear();
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = platform::TextCodec::decodeText(bytes);
    for (const project::DefaultTableRows& t : project::parseDefaultTableRows(text))
        CHECK(!t.fieldId.isEmpty() || !t.rows.isEmpty());

    static FuzzProject projects[3];
    static const int versions[] = {2, 3, 6};
    FuzzProject& p = projects[size % 3];
    p.start(versions[size % 3]);
    const QHash<int, QStringList> captions = captionsOf(*p.doc);
    project::applyDefaultTableContents(*p.doc, text);
    p.doc->forEachGrid([&](int code, document::FlexGrid& g) {
        CHECK(g.rows() >= 1 && g.rows() <= document::FlexGrid::MaxRows);
        QStringList row0;
        for (int c = 0; c < g.cols(); ++c)
            row0 << g.textMatrix(0, c);
        CHECK(!captions.contains(code) || row0 == captions[code]);
    });

    // The nested editor's own file, as the program folder holds it.
    const QString path = platform::ProgramFolder::filePath(QStringLiteral("tablM.txt"));
    platform::Files().writeBytesAtomically(path, bytes.toByteArray());
    static test::MainDocument main;
    for (const char* kind : {"Declarant", "StatementGKN", "Clients2017"}) {
        nested_editor::NestedEditorParameters params;
        params.sRVers = QString::fromUtf8(kind);
        params.qMain = main.code("ТЛДокументXML");
        params.kMain = main.code("ТЛДокумент");
        params.parentDocument = main.doc.get();
        nested_editor::NestedRecord record(params);
        if (record.DefineRecordKinds())
            continue;
        nested_editor::records::СоздатьФайл(record);
        for (int r = 0; r < int(record.sIM().size()); ++r)
            if (const document::FlexGrid* g = record.Элемент(r, 0).grid())
                CHECK(g->rows() >= 1 && g->rows() <= document::FlexGrid::MaxRows);
    }
    return 0;
}
