#pragma once
// Every row of the nested Calculate command's dispatch as a record of the built-in kinds and
// the field it is run on, for the fuzz target and the benchmark. The mirror fields come from an
// opener of their own: a document whose text fields carry the display ids the mirrors copy
// ("ЗакКР" gives "NotXML_ЗакКР" ...), so every row has its field whatever the main project's
// generation holds.

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/element_codes.h"
#include "nested-editor/nested_record.h"
#include "nested-editor/record_fixture.h"

#include <QStringList>

#include <iterator>
#include <memory>

namespace kvx::test {

struct NestedCalculateRow {
    const char* kind;
    const char* opener; // the opener's field the record is opened from
    const char* target; // the field F9 is pressed on
};

inline constexpr NestedCalculateRow NestedCalculateRows[] = {
    {"StatementGKN", "XMLЗаявлениеXML", "StatementGKN/Title/RecipientName"},
    {"Requests_GZK_Realty", "XMLЗаявлениеXML", "Requests_GZK_Realty/ReqЗаявительСвед"},
    {"Requests_GZK_Realty", "XMLЗаявлениеXML", "Requests_GZK_Realty/SenderName"},
    {"Requests_GZK_Realty", "XMLЗаявлениеXML", "Requests_GZK_Realty/SenderKod"},
    {"Requests_GZK_Realty", "XMLЗаявлениеXML", "Requests_GZK_Realty/ReqЗапрашДокумент"},
    {"Requests_GZK_Realty", "XMLЗаявлениеXML", "Requests_GZK_Realty/ReqКолМеж"},
    {"Requests_GZK_Realty", "XMLЗаявлениеXML", "Requests_GZK_Realty/ReqCadNum"},
    {"Requests_GZK_Realty", "XMLЗаявлениеXML", "Requests_GZK_Realty/ReqCondCadNum"},
    {"Requests_GZK_Realty", "XMLЗаявлениеXML", "Requests_GZK_Realty/ReqInventory"},
    {"Requests_GZK_Realty", "XMLЗаявлениеXML", "Requests_GZK_Realty/ReqRegFolder"},
    {"Requests_GZK_Realty", "XMLЗаявлениеXML", "Requests_GZK_Realty/Address"},
    {"Clients2017", "ЗакКР", "NotXML_ЗакКР"},
    {"GroupSnils06", "NotXML_Clients/Person/GroupSnils/XMLText", "NotXML_NotXML_Clients/Person/GroupSnils/XMLText"},
    {"Flat", "StatementGKN/Statement/StatementGKU/GKUIS/Building/XMLTextNode",
     "NotXML_StatementGKN/Statement/StatementGKU/GKUIS/Building/XMLTextNode"},
    {"Flat", "StatementGKN/Statement/StatementGKU/GKUIS/Flat/XMLTextNode",
     "NotXML_StatementGKN/Statement/StatementGKU/GKUIS/Flat/XMLTextNode"},
    {"Flat", "StatementGKN/Statement/StatementGKU/GKUIS/Construction/XMLTextNode",
     "NotXML_StatementGKN/Statement/StatementGKU/GKUIS/Construction/XMLTextNode"},
    {"Flat", "StatementGKN/Statement/StatementGKU/GKUIS/Uncompleted/XMLTextNode",
     "NotXML_StatementGKN/Statement/StatementGKU/GKUIS/Uncompleted/XMLTextNode"},
    {"PositionInObject", "ЧастиЭтажи", "NotXML_ЧастиЭтажи"},
    {"PositionInObject", "НомерЭтажаПом", "NotXML_НомерЭтажаПом"},
    {"PositionInObject", "ХНомерЭтаж", "NotXML_ХНомерЭтаж"},
    {"PositionInObjectCar", "ХНомерЭтажММ", "NotXML_ХНомерЭтажММ"},
    {"Document", "СДНаимДокумента", "NotXML_СДНаимДокумента"},
    {"InputData/Documents/Document06", "ИДокНаим", "NotXML_ИДокНаим"},
    {"DocumentAct02", "АктИДокНаим", "NotXML_АктИДокНаим"},
    {"InputData/Documents/Document06", "ИДДРеквДокумента", "NotXML_ИДДРеквДокумента"},
    {"InputData/Documents/Document06", "ИДДНаимДокумента", "NotXML_ИДДНаимДокумента"},
    {"DocumentAct02", "АктИДДРеквДокумента", "NotXML_АктИДДРеквДокумента"},
    // The joined text of a mirror without a computation of its own, over a record with tables.
    {"PositionInObject", "ТЛКадНомер", "NotXML_ТЛКадНомер"},
    {"Document", "ТЛКадНомер", "NotXML_ТЛКадНомер"},
    // No computation: the refusal.
    {"Requests_GZK_Realty", "XMLЗаявлениеXML", "Requests_GZK_Realty/ReqRegNum"},
};
inline constexpr int NestedCalculateRowCount = int(std::size(NestedCalculateRows));

// The opener: one section of text fields, one per opener id of the rows.
struct NestedCalculateOpener {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;

    explicit NestedCalculateOpener(int schemaVersionCode)
    {
        definitions::FieldDefinitionTable t;
        QStringList ids;
        for (const NestedCalculateRow& r : NestedCalculateRows)
            if (!ids.contains(QString::fromUtf8(r.opener)))
                ids << QString::fromUtf8(r.opener);
        for (const QString& id : ids)
            appendMainField(t, id, id, document::kinds::Text);
        defs.SchemaVersionCode = schemaVersionCode;
        defs.setActiveTables(std::move(t), {}, {}, titlePageSection());
        doc = std::make_unique<document::Document>(defs);
        doc->unload();
        doc->buildCopies();
    }

    // The record of the row, built empty; null when its kind does not open.
    std::unique_ptr<nested_editor::NestedRecord> open(const NestedCalculateRow& row)
    {
        nested_editor::NestedEditorParameters p;
        p.sRVers = QString::fromUtf8(row.kind);
        p.formname = p.sRVers;
        p.parentDocument = doc.get();
        p.kMain = document::elementCode(1, defs.НомерЗакладки(QString::fromUtf8(row.opener)));
        auto r = std::make_unique<nested_editor::NestedRecord>(p);
        if (r->DefineRecordKinds())
            return nullptr;
        r->buildEmptyRecord();
        return r;
    }
};

} // namespace kvx::test
