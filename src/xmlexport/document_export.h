#pragma once
// The electronic document of the open project, built in memory: the technical plan by the
// element order of its schema, the inspection act by the order of its paths in the
// definitions. Each field goes to the path of its definition in the document's context,
// tables row by row through the row writer, nested records are copied in, and what the
// schema needs but no field holds is made by one rule each (the root's identifier, version
// and program, the appendix numbers, the kind of an attached file, the premises'
// assignation, the other enclosing objects). Every finding goes to the XML-export protocol,
// which the caller starts.

#include "document/document.h"
#include "platform/xml.h"
#include "xmlexport/export_context.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kvx::xmlexport {

struct BuiltDocument {
    platform::XmlDocument xml;
    QString guid; // the root's identifier, also the file name's
};

// The elements that name a file of the package by their attribute "Name", in every version:
// an image, a plan, an attached file (also the PDF one of version 03), a conditional part's
// file and the schemes.
const QStringList& FileNamingElements();

// Writes the document of the context.
BuiltDocument BuildElectronicDocument(document::Document& project, const ExportContext& context);

// A record text of a field or cell as a document: "<ENTER>" read as a line break, the
// prefixes it uses declared where it does not declare them; parsed the safe way. Null when
// it does not parse.
platform::XmlDocument parseRecordText(const QString& text);

// The rules that make a nested record of the editor the schema's element: the check box of a
// record ("…/XMLTextNode") keeps the part it stands for and drops the other (no floors: the
// position, not the levels; a person with an insurance number: no address and document; no
// map details: no map element); customers become "Client" elements of the organisation's
// kind; the person's identification stands in the person; the display texts go; a region
// is its code. Its reading half is in record_conform.h.
void conformRecord(platform::XmlNode recordRoot);

} // namespace kvx::xmlexport
