// The texts composed from the customers record's tables, the identity record of a person
// customer and the boxes of the change record of a statement.
#include "document/document.h"
#include "document/grid_emptiness.h"
#include "nested-editor/editing/calculate_parts.h"
#include "nested-editor/nested_record.h"

namespace kvx::nested_editor::editing {

namespace {

const QString Crlf = QStringLiteral("\r\n");

// The three name columns are joined with blanks and only the ends are trimmed, so a missing last
// part leaves no trailing blank. Column 4 follows after a comma when it is filled.
QString personLine(const document::FlexGrid& g, int r)
{
    QString line = (g.textMatrix(r, 1) + u' ' + g.textMatrix(r, 2) + u' ' + g.textMatrix(r, 3)).trimmed();
    // The cell holds its line breaks as the marker "<ENTER>". The copy is needed because replace()
    // changes the string in place and identity is const.
    if (const QString identity = g.textMatrix(r, 4); !identity.isEmpty())
        line += QStringLiteral(", ") + QString(identity).replace(QLatin1String("<ENTER>"), Crlf);
    return line;
}

// Column c takes labels[c - 2], so column 3 gets "ИНН: " and column 6 "регистрационный номер: ".
// Columns 6 to 9 are read only for the later generation; a new column needs its label at the same
// offset.
QString organisationLine(const document::FlexGrid& g, int r, bool later)
{
    static const char16_t* const labels[] = {u"",
                                             u"ИНН: ",
                                             u"ОГРН: ",
                                             u"",
                                             u"регистрационный номер: ",
                                             u"дата регистрации: ",
                                             u"адрес: ",
                                             u"адрес электронной почты: "};
    QString line;
    // The check against cols() covers a grid with fewer columns than the generation expects. Empty
    // cells are skipped together with their label, while a "-" is kept because dropDash is false.
    for (int c = 2; c <= (later ? 9 : 5) && c < g.cols(); ++c)
        if (const QString cell = g.textMatrix(r, c).trimmed(); !cell.isEmpty())
            appendPart(line, QString::fromUtf16(labels[c - 2]) + cell, u", ", false);
    return line;
}

} // namespace

NestedText calculateCustomers(const NestedTarget& t)
{
    NestedRecord& record = t.record;
    const bool later = laterGeneration(record.definitions().SchemaVersionCode);
    QString text;
    int count = 0;
    for (const QString& table : {QStringLiteral("Clients/Person"), QStringLiteral("Clients/Organization")}) {
        const int row = record.НомерЗакладки(table);
        const document::FlexGrid* grid = row < 0 ? nullptr : record.Элемент(row, 0).grid();
        if (!grid)
            continue;
        const bool person = table == u"Clients/Person";
        for (int r = 1; r < grid->rows(); ++r) {
            if (document::IsGridRowEmpty(*grid, r))
                continue;
            // The count runs on over both tables, so the question comes once, at the second filled
            // row, whether that is a person or an organisation. At that moment text holds the
            // first customer only, which is what Yes returns; any other answer goes on to list
            // them all.
            if (++count == 2
                && t.ctx.prompts.message(FirstCustomerQuestion, platform::MessageIcon::Question,
                                         platform::MessageButtons::YesNo, platform::Answer::None, {})
                       == platform::Answer::Yes)
                return text;
            const QString line = person ? personLine(*grid, r) : organisationLine(*grid, r, later);
            text += text.isEmpty() ? line : Crlf + line;
        }
    }
    return text;
}

NestedText calculateIdentity(const NestedTarget& t)
{
    NestedRecord& record = t.record;
    // With the box ticked the SNILS alone is the result, even when it is empty; address and
    // document are then not looked at.
    if (recordTicked(record, QStringLiteral("GroupSnils/XMLTextNode")))
        return recordText(record, QStringLiteral("GroupSnils/SNILS"));
    QString text = recordText(record, QStringLiteral("GroupSnils/Address/XMLText")).trimmed();
    appendPart(text, recordText(record, QStringLiteral("GroupSnils/Document/XMLText")).trimmed(), u", ", false);
    return text;
}

NestedText calculateChangeList(const NestedTarget& t)
{
    NestedRecord& record = t.record;
    const int first = record.НомерЗакладки(QStringLiteral("Flat/chArea"));
    // The list of changes ends at a different field depending on the record. If neither is there,
    // last stays negative and the loop below does not run.
    int last = record.НомерЗакладки(QStringLiteral("Flat/chAddressOwner"));
    if (last < 0)
        last = record.НомерЗакладки(QStringLiteral("Flat/chTypeAccommodations"));
    QString text;
    // Testing first keeps a record without "Flat/chArea" from being read at row -1.
    for (int r = first; first >= 0 && r <= last; ++r)
        if (record.Элемент(r, 0).checked())
            appendPart(text, record.sCM()[r], u", ", false);
    // Stopped, unlike an empty text, leaves the field as it was.
    if (text.isEmpty()) {
        t.ctx.prompts.warning(NoChangeTickedText);
        return calculation::Outcome::Stopped;
    }
    return text;
}

} // namespace kvx::nested_editor::editing
