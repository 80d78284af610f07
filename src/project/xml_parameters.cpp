/*
 * Copies the settings fields that shape the electronic document's file name into one program-wide
 * record, and cuts the grids of two source-data tables to the column count of the schema version.
 * The copy does not follow later edits of the fields, so запомнитьПараметрыXML has to run again
 * after a change. The overloads without a document work on the program's current one.
 */
#include "project/xml_parameters.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/text_normalisation.h"

namespace kvx::project {

using definitions::DefinitionStore;

XmlFileParameters& xmlFileParameters()
{
    static XmlFileParameters parameters;
    return parameters;
}

XmlFileParameters readXmlFileParameters(document::Document& doc)
{
    const DefinitionStore& defs = doc.definitions();
    // The value control of copy 1, or nothing for a field the active definitions lack.
    auto control = [&](const char16_t* id) {
        const int row = defs.НомерЗакладки(QString::fromUtf16(id));
        return row < 0 ? document::ElementHandle() : doc.Элемент(row);
    };
    auto text = [&](const char16_t* id) { return frame::trimSpaces(control(id).text()); };
    auto checked = [&](const char16_t* id) { return control(id).checked(); };

    XmlFileParameters p;
    p.XmlUniqueName = checked(u"МПГУИД");
    p.XmlFilePrefix = text(u"МПXMLПрефикс");
    p.XmlActFilePrefix = text(u"МПXMLАктПрефикс");
    p.XmlFileDate = text(u"МПXMLДата");
    p.XmlRecipientCode = text(u"МПXMLПолучатель");
    // A typed name that the lookup turns into a code is replaced by it; an empty result or "-"
    // leaves the typed text in place. An empty field skips the lookup.
    if (!p.XmlRecipientCode.isEmpty()) {
        // The recipient may be typed as its code, its name or both; the file name takes the code.
        const QString code = defs.НайтиВКлассификаторе(p.XmlRecipientCode, QStringLiteral("dRegions"), false);
        if (!code.isEmpty() && code != u"-")
            p.XmlRecipientCode = code;
    }
    p.XmlSenderCode = text(u"МПXMLОтправитель");
    p.XmlDateInName = checked(u"МПXMLДатаУказ");
    return p;
}

void запомнитьПараметрыXML(document::Document& doc)
{
    // The whole record is replaced, so values of a previously open project do not linger.
    xmlFileParameters() = readXmlFileParameters(doc);
}

void запомнитьПараметрыXML()
{
    запомнитьПараметрыXML(document::document());
}

int tableColumnLimit(const QString& tableId, int code)
{
    if (tableId == u"ИДДокументы")
        return code < 3 ? 17 : 0;
    if (tableId == u"ИДГеоОснова")
        return code < 3 ? 7 : 9;
    return 0;
}

void SetTableColumnsByVersion(document::Document& doc, bool skip)
{
    if (skip)
        return;
    const DefinitionStore& defs = doc.definitions();
    for (const QString& table : {QStringLiteral("ИДДокументы"), QStringLiteral("ИДГеоОснова")}) {
        const int limit = tableColumnLimit(table, defs.SchemaVersionCode);
        const int row = defs.НомерЗакладки(table);
        if (limit <= 0 || row < 0)
            continue;
        document::FlexGrid* grid = doc.Элемент(row).grid();
        // Grids are cut, not widened: under version 2 an ИДГеоОснова grid of 8 columns comes down
        // to 7, one of 6 stays.
        if (grid && grid->cols() > limit)
            grid->setCols(limit);
    }
}

void SetTableColumnsByVersion(bool skip)
{
    SetTableColumnsByVersion(document::document(), skip);
}

} // namespace kvx::project
