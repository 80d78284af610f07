/*
 * Records an imported extract as a row of the source documents table. AddExtractAsSourceDocument
 * first passes a chain of conditions (option ticked, root known, table present, certificate found)
 * and leaves the table alone when one fails. It then gathers the certificate's number, date and
 * organisation, turns them into cell texts for whichever column layout the definitions have, and
 * compares those with the existing rows before it writes. The comparison uses the same cell list
 * as the writing, so importing the same extract again adds no second row.
 */
#include "import/extracts/source_document.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_emptiness.h"
#include "frame/text_normalisation.h"
#include "frame/xml_node_path.h"
#include "xmldoc/document_codes.h"

#include <QDate>

namespace kvx::import_extracts {

using platform::XmlNode;

namespace {

XmlNode firstByLocalName(const platform::XmlDocument& d, const QString& name)
{
    // Matching on the local name finds the element at any depth and under any namespace prefix;
    // the first in document order is taken.
    return d.node().selectFirst(QStringLiteral("//*[local-name()='%1']").arg(name));
}

// A certificate date as day.month.year; "" when it is no date.
QString certificateDate(const QString& text)
{
    // The parse accepts only what NormalizeDate brings to year-month-day form; anything else
    // becomes an empty date instead of being carried over as raw text.
    const QDate d = QDate::fromString(frame::NormalizeDate(text.trimmed()), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// What the certificate element says about the extract, the common source for both column layouts.
// A field stays empty when its element is absent.
struct Certificate {
    QString number;
    QString date; // dd.MM.yyyy
    QString organisation;
};

// Builds a "Document" element whose children follow a fixed order, leaving out those with no
// value. The text must come out the same for the same input, because the duplicate check compares
// it with the stored cell.
QString fragment(const ExtractDocumentKind& kind, const Certificate& c)
{
    platform::XmlDocument d = platform::XmlDocument::create();
    XmlNode e = d.node().appendElement(QStringLiteral("Document"));
    // The certificate holds the date as day.month.year for display, so it is normalised again for
    // the XML.
    const QString isoDate = frame::NormalizeDate(c.date);
    for (const auto& [name, value] :
         {std::pair{QStringLiteral("CodeDocument"), kind.code}, std::pair{QStringLiteral("Name"), kind.name},
          std::pair{QStringLiteral("Number"), c.number}, std::pair{QStringLiteral("Date"), isoDate},
          std::pair{QStringLiteral("IssueOrgan"), c.organisation}})
        if (!value.isEmpty())
            e.appendElement(name, value);
    return e.toString();
}

QString details(const Certificate& c)
{
    return xmldoc::DocumentDetailsText(c.number, c.date, c.organisation);
}

} // namespace

ExtractDocumentKind extractDocumentKind(const platform::XmlDocument& extract)
{
    const XmlNode root = extract.root();
    const QString name = root.isNull() ? QString() : root.name();
    if (name == u"KP_OKS" || name == u"KPOKS") {
        // The same root serves premises and whole buildings; a "Realty/Flat" node is what marks
        // the passport as one of premises.
        if (frame::XmlNodePathEx(root, QStringLiteral("Realty/Flat"), 0))
            return {QStringLiteral("558213020000"), QStringLiteral("Кадастровый паспорт помещения")};
        return {QStringLiteral("558213030000"),
                QStringLiteral("Кадастровый паспорт здания, сооружения, объекта незавершенного строительства")};
    }
    // Being listed here does not mean a root can be imported: recogniseExtract refuses this pair,
    // yet they still have a code and a name.
    if (name == u"KVOKS" || name == u"KV_OKS")
        return {QStringLiteral("558214000000"), QStringLiteral("Кадастровая выписка об объекте недвижимости")};
    if (name == u"KVZU" || name == u"Region_Cadastr_Vidimus_KV")
        return {QStringLiteral("558214010000"), QStringLiteral("Кадастровая выписка о земельном участке")};
    if (name == u"KPT" || name == u"Region_Cadastr")
        return {QStringLiteral("558217000000"), QStringLiteral("Кадастровый план территории")};
    if (name == u"KPZU" || name == u"Region_Cadastr_Vidimus_KP")
        return {QStringLiteral("558213010000"), QStringLiteral("Кадастровый паспорт земельного участка")};
    // The empty code is the signal on which AddExtractAsSourceDocument stops without touching the
    // table.
    return {};
}

bool AddExtractAsSourceDocument(document::Document& doc, const platform::XmlDocument& extract)
{
    const definitions::DefinitionStore& defs = doc.definitions();
    const int option = defs.НомерЗакладки(QStringLiteral("СведДокXML"));
    // The option is read from copy 1 of its section, and a definition set without that row counts
    // as not ticked.
    if (option < 0 || !doc.Элемент(document::elementCode(1, option)).checked())
        return false;
    const ExtractDocumentKind kind = extractDocumentKind(extract);
    if (kind.code.isEmpty())
        return false;
    const int tableRow = defs.НомерЗакладки(QStringLiteral("ИДДокументы"));
    document::FlexGrid* grid = tableRow < 0 ? nullptr : doc.Элемент(document::elementCode(1, tableRow)).grid();
    if (!grid)
        return false;
    // The element has two spellings; the one with the underscore is tried first.
    XmlNode certificate = firstByLocalName(extract, QStringLiteral("Certification_Doc"));
    if (certificate.isNull())
        certificate = firstByLocalName(extract, QStringLiteral("CertificationDoc"));
    if (certificate.isNull())
        return false;
    Certificate c;
    // If a child repeats, the last one wins, except that a blank "Date" does not erase a date read
    // earlier.
    for (const XmlNode& child : certificate.childElements()) {
        const QString name = child.localName();
        if (name == u"Number")
            c.number = child.text();
        else if (name == u"Organization")
            c.organisation = child.text();
        else if (name == u"Date" && !child.text().trimmed().isEmpty())
            c.date = certificateDate(child.text());
    }

    // The table's columns by their ids: the coded layout of the first generation, else the
    // name, the details and the document as XML.
    const QString table = QStringLiteral("ИДДокументы");
    auto column = [&](const char* id) { return defs.НомерГрафы(table, QString::fromUtf8(id)); };
    QList<std::pair<int, QString>> cells;
    // A positive number for the code column is what identifies the coded layout. In the other
    // layout number, date and organisation share one details cell and are repeated in the XML
    // cell.
    if (const int code = column("ИДокКод"); code > 0) {
        cells = {{code, kind.code},
                 {column("ИДокНаим"), kind.name},
                 {column("ИДокНомер"), c.number},
                 {column("ИДокВыдан"), c.date},
                 {column("ИДокАвтор"), c.organisation}};
    } else {
        cells = {{column("ИДокНаим"), kind.name},
                 {column("ИДДРеквДокумента"), details(c)},
                 {column("ИДДРеквДокументаXML"), fragment(kind, c)}};
    }
    const int xmlColumn = column("ИДДРеквДокументаXML");
    // A row counts as a duplicate only if every column that exists in this table matches; columns
    // with a number of 0 or less are skipped here and when writing.
    for (int r = 1; r < grid->rows(); ++r) {
        bool same = true;
        for (const auto& [col, text] : cells) {
            if (col <= 0)
                continue;
            QString cell = grid->textMatrix(r, col);
            // The stored XML may hold "<ENTER>" marks that fragment() does not produce, so they
            // are taken out before comparing; otherwise a listed extract could go unnoticed.
            if (col == xmlColumn)
                cell.remove(QStringLiteral("<ENTER>"));
            same = same && cell == text;
        }
        if (same)
            return false;
    }
    // A blank row is inserted at 1 only when row 1 is filled, so an empty first row is used as it
    // is and no gap is left below the new entry.
    if (!document::IsGridEmpty(grid) && !document::IsGridRowEmpty(*grid, 1))
        grid->addItem(QString(), 1);
    for (const auto& [col, text] : cells)
        if (col > 0)
            grid->setTextMatrix(1, col, text);
    return true;
}

} // namespace kvx::import_extracts
