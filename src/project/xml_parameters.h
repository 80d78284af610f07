#pragma once
// Two small services that follow the document settings and the schema version:
// - the parameters of the electronic document's file (unique name, name prefixes, date,
//   recipient and sender codes), copied from the settings fields of the section "Содержание"
//   whenever one of them may have changed;
// - the column limits of the source-data tables `ИДДокументы` and `ИДГеоОснова`.
//
//     запомнитьПараметрыXML();                  // after opening, a new project, an edit ...
//     const XmlFileParameters& p = xmlFileParameters();

#include <QString>

namespace kvx::document {
class Document;
}

namespace kvx::project {

// Each value comes from copy 1 of its field; a field the active definitions lack gives the
// empty text or false (under versions 3 and 6 only the unique name and the act prefix exist).
struct XmlFileParameters {
    bool XmlUniqueName = false; // "МПГУИД"
    QString XmlFilePrefix;      // "МПXMLПрефикс"
    QString XmlActFilePrefix;   // "МПXMLАктПрефикс"
    QString XmlFileDate;        // "МПXMLДата"
    QString XmlRecipientCode;   // "МПXMLПолучатель": its "dRegions" code, or the text as typed
    QString XmlSenderCode;      // "МПXMLОтправитель"
    bool XmlDateInName = false; // "МПXMLДатаУказ"

    bool operator==(const XmlFileParameters&) const = default;
};

// The program's parameters, read by the writer of the electronic document.
XmlFileParameters& xmlFileParameters();

// The parameters as the document's settings fields give them now (texts trimmed of spaces).
XmlFileParameters readXmlFileParameters(document::Document& doc);
// `запомнитьПараметрыXML`: the program's parameters := those of the document.
void запомнитьПараметрыXML(document::Document& doc);
void запомнитьПараметрыXML();

// The most grid columns (the row-number column included) a source-data table may have under a
// schema version; 0 for no limit: `ИДДокументы` 17 below version 3, `ИДГеоОснова` 7 below
// version 3 and 9 from it.
int tableColumnLimit(const QString& tableId, int schemaVersionCode);
// `SetTableColumnsByVersion`: empties the calculated-value store, then (unless `onlyEmptyStore`)
// cuts the grids of the two tables in copy 1 to the limits of the document's version, which
// drops the text column the calculated fields add; a grid within its limit is left alone.
void SetTableColumnsByVersion(document::Document& doc, bool onlyEmptyStore);
void SetTableColumnsByVersion(bool onlyEmptyStore);

} // namespace kvx::project
