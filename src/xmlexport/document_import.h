#pragma once
// The electronic document of a technical plan read back into a project: the document's root
// and namespace say its schema version (TP_v06, TP_v03, STD_TP of version 02); the reader
// then walks what the export writes from, the other way: the context from the document's
// object and package, each field and table column at the path its definition has in that
// context, the element-order tables for dates and booleans, and the writer's own mappings in
// code (the purpose, the numbers of other enclosing objects, records, addresses, appended
// files). What finds no place is listed, never dropped silently: an element or attribute no
// field holds, a code no classifier has, a value that does not fit its field.

#include "document/document.h"
#include "platform/xml.h"

#include <QList>
#include <QString>

namespace kvx::xmlexport {

// What a document is: a technical plan of a schema version the program writes, or what else.
struct PlanDocumentKind {
    int schemaVersion = 0; // 6, 3 or 2 for a plan that opens; else 0
    QString refusal;       // otherwise: which kind of document it is, and that only plans open here
};
PlanDocumentKind recognisePlanDocument(const platform::XmlDocument& xml);

// A value of the document that did not reach the project as it stands there.
struct NotCarried {
    QString path; // "/TP/Flat/Package/NewFlats/NewFlat[2]/Area", "…/Address/@AddressOrLocation"
    QString value;
    QString reason;
};

struct PlanReading {
    QList<NotCarried> notCarried;
    QString cadastralNumber; // the object's own, when the document has one
};

// Reads a technical plan of `schemaVersion` into `project`, which the caller has made a new
// project of that version (project::BuildNewProject): the copies of the sections by the
// document's objects, every field and table the export writes in the document's context (a
// field the document does not fill is emptied, a table gets exactly the document's rows), the
// files the document names into "XMLДопФайлы" as they lie in the document's folder, the
// document's path into "XMLПутьКФайлу".
PlanReading ReadPlanDocument(document::Document& project, const platform::XmlDocument& xml, int schemaVersion,
                             const QString& documentPath);

} // namespace kvx::xmlexport
