// Random customer records (and, in version 02, customer fields) filled into the holders of a
// declaration: it never crashes or hangs, listed rows stay as they were, rows are only added,
// and a second fill adds nothing.
#include "calculated-fields/declaration.h"

#include <QStringList>

#include "fuzz_check.h"
#include "fuzz_project.h"

#include <cstdint>

using namespace kvx;

namespace {

FuzzProject& project()
{
    static FuzzProject p;
    return p;
}

document::FlexGrid* holders(document::Document& doc, const char16_t* table)
{
    return doc.Элемент(1000 + doc.definitions().НомерЗакладки(QString::fromUtf16(table))).grid();
}

// The data rows that hold something, each its cells from column 1 joined by TABs.
QStringList filledRows(const document::FlexGrid& g)
{
    QStringList rows;
    for (int r = 1; r < g.rows(); ++r) {
        QStringList cells;
        bool filled = false;
        for (int c = 1; c < g.cols(); ++c) {
            cells << g.textMatrix(r, c);
            filled = filled || !cells.last().isEmpty();
        }
        if (filled)
            rows << cells.join(u'\t');
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FuzzProject& s = project();
    document::Document& doc = *s.doc;
    static const int versions[] = {2, 3, 6, 33, 63};
    s.start(versions[data[0] % 5]);
    s.addCopy(QStringLiteral("Декларация"), 2);

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (s.defs.SchemaVersionCode == 2) {
        const QStringList parts = text.split(u'\x1f');
        const char16_t* fields[] = {u"ЗакТип",     u"ЗакНаим", u"ЗакСНИЛС",   u"ЗакСтрана",
                                    u"ЗакФамилия", u"ЗакИмя",  u"ЗакОтчество"};
        for (qsizetype i = 0; i < parts.size() && i < qsizetype(std::size(fields)); ++i)
            doc.Элемент(s.defs.НомерЗакладки(QString::fromUtf16(fields[i]))).setText(parts[i]);
    } else {
        doc.Элемент(s.defs.НомерЗакладки(QStringLiteral("ТЛЗаказчикXML"))).setText(text);
    }
    // One holder listed already; the organisations' only row empty.
    document::FlexGrid* persons = holders(doc, u"ФизЛицо");
    document::FlexGrid* organisations = holders(doc, u"ЮрЛицо");
    CHECK(persons && organisations);
    persons->setTextMatrix(1, 1, QStringLiteral("Иванов"));
    persons->setTextMatrix(1, 16, QStringLiteral("a@b.ru"));

    const QStringList personsBefore = filledRows(*persons);
    const QStringList organisationsBefore = filledRows(*organisations);
    calculated_fields::FillDeclarationHolderFromCustomerXml(doc, 1000);
    const QStringList personsAfter = filledRows(*persons);
    const QStringList organisationsAfter = filledRows(*organisations);
    CHECK(personsAfter.mid(0, personsBefore.size()) == personsBefore);
    CHECK(organisationsAfter.mid(0, organisationsBefore.size()) == organisationsBefore);
    CHECK(persons->rows() <= 1 + personsAfter.size() + 1 && organisations->rows() <= 2 + organisationsAfter.size());

    calculated_fields::FillDeclarationHolderFromCustomerXml(doc, 1000);
    CHECK(filledRows(*persons) == personsAfter);
    CHECK(filledRows(*organisations) == organisationsAfter);
    // Copy 1 is not touched.
    CHECK(filledRows(*doc.Элемент(s.defs.НомерЗакладки(QStringLiteral("ФизЛицо"))).grid()).isEmpty());
    return 0;
}
