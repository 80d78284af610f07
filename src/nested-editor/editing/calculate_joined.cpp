// The display texts a parent shows of a record, joined from the record's own fields: the generic
// text, the document names and requisites, and the position of a premises within the object.
#include "document/document.h"
#include "document/element_codes.h"
#include "frame/text_normalisation.h"
#include "nested-editor/editing/calculate_parts.h"
#include "nested-editor/editing/cell_rules.h"
#include "nested-editor/nested_record.h"

namespace kvx::nested_editor::editing {

namespace {

namespace kinds = document::kinds;
using C = NestedComputation;

bool ownField(const QString& id)
{
    return !id.isEmpty() && !id.startsWith(QLatin1String("NotXML_"));
}

bool checkBox(const QString& kind)
{
    return kind == kinds::CheckYes || kind == kinds::CheckNo;
}

// Appends the cells of a table row by row, each cleaned with dashes kept and on one line; the
// hidden record columns are passed over.
void appendCells(QString& text, NestedRecord& record, int row, QStringView separator)
{
    const document::FlexGrid* grid = record.Элемент(row, 0).grid();
    if (!grid)
        return;
    for (int r = 1; r < grid->rows(); ++r)
        for (int c = 1; c < grid->cols(); ++c)
            if (!hiddenRecordColumn(record, row, c))
                appendPart(text, oneLine(frame::CleanCellText(grid->textMatrix(r, c), false)), separator);
}

// The requisites of a document: every own field but those excluded, cleaned with dashes kept,
// its line breaks kept. Check boxes never count: their value is no part of a text.
QString documentDetails(NestedRecord& record, C c)
{
    static const QStringList sourceNameAndCode = {QStringLiteral("Input_Data/Documents/Document/Name"),
                                                  QStringLiteral("InputData/Documents/Document/Name"),
                                                  QStringLiteral("InputData/Documents/Document/CodeDocument")};
    static const QStringList actNameAndCode = {QStringLiteral("Document/Doc1:Name"),
                                               QStringLiteral("Document/Doc1:CodeDocument")};
    QString text;
    for (int r = 0; r < int(record.sIM().size()); ++r) {
        const QString& id = record.sIM()[r];
        const QString& kind = record.sEM()[r];
        if (!ownField(id) || kind == kinds::Table || kind == kinds::Record || kind == kinds::Browse || checkBox(kind))
            continue;
        if (c == C::ActDocumentDetails
            && (actNameAndCode.contains(id) || record.idCSM().value(r) == u"dApplied_file_kind"))
            continue;
        if (c == C::SourceDocumentDetails && sourceNameAndCode.contains(id))
            continue;
        appendPart(text, frame::CleanCellText(record.Элемент(r, 0).text(), false), u", ");
    }
    return text;
}

// Every own field and table cell of the record, but the nested records and the plans.
QString joinedText(NestedRecord& record)
{
    QString text;
    for (int r = 0; r < int(record.sIM().size()); ++r) {
        const QString& id = record.sIM()[r];
        const QString& kind = record.sEM()[r];
        if (!ownField(id) || kind == kinds::Record || checkBox(kind))
            continue;
        if (kind == kinds::Table) {
            if (id != u"Position/Plans")
                appendCells(text, record, r, u", ");
            continue;
        }
        appendPart(text, oneLine(frame::CleanCellText(record.Элемент(r, 0).text(), false)), u", ");
    }
    return text;
}

// The position within the object: the number on plan when the object has no floors, else its
// floors, each number followed by the floor's type.
QString floors(NestedRecord& record)
{
    const bool noFloors = recordTicked(record, QStringLiteral("PositionInObject/XMLTextNode"));
    const int plans = record.НомерЗакладки(QStringLiteral("PositionInObject/Position/Plans"));
    const bool later = laterGeneration(record.definitions().SchemaVersionCode);
    QString text;
    for (int r = 0; r < int(record.sIM().size()); ++r) {
        if (noFloors ? r > plans : r <= plans)
            continue;
        const QString& id = record.sIM()[r];
        const QString& kind = record.sEM()[r];
        if (!ownField(id))
            continue;
        if (kind == kinds::Text || kind == kinds::Combo) {
            if (id != u"PositionInObject/Level/Position/XMLText")
                appendPart(text, oneLine(frame::CleanCellText(record.Элемент(r, 0).text(), false)),
                           kind == kinds::Combo ? u" - " : u", ");
            continue;
        }
        if (kind != kinds::Table || id == u"PositionInObject/Position/Plans" || id == u"Position/Plans")
            continue;
        const document::FlexGrid* grid = record.Элемент(r, 0).grid();
        if (!grid)
            continue;
        for (int g = 1; g < grid->rows(); ++g) {
            if (!later) {
                for (int c = 1; c < grid->cols(); ++c)
                    if (!hiddenRecordColumn(record, r, c))
                        appendPart(text, oneLine(frame::CleanCellText(grid->textMatrix(g, c), false)), u", ");
                continue;
            }
            appendPart(text, oneLine(frame::CleanCellText(grid->textMatrix(g, 1), true)), u", ");
            if (grid->cols() > 2)
                appendPart(text, oneLine(frame::CleanCellText(grid->textMatrix(g, 2), true)), u" - ");
        }
    }
    return text;
}

QString withoutDash(const QString& cleaned)
{
    return cleaned == u"-" ? QString() : cleaned;
}

} // namespace

NestedText calculateJoinedText(const NestedTarget& t, NestedComputation c)
{
    NestedRecord& record = t.record;
    switch (c) {
    case C::Floors: return floors(record);
    case C::DocumentName:
        return withoutDash(frame::CleanCellText(recordText(record, QStringLiteral("Document/Name")), false));
    case C::SourceDocumentName:
        return frame::CleanCellText(recordText(record, QStringLiteral("InputData/Documents/Document/Name")), true);
    case C::ActDocumentName: {
        const QString name =
            withoutDash(frame::CleanCellText(recordText(record, QStringLiteral("Document/Doc1:Name")), false));
        if (!name.isEmpty())
            return name;
        const int code = record.НомерЗакладки(QStringLiteral("Document/Doc1:CodeDocument"));
        if (code < 0)
            return QString();
        return FindInClassifierName(record, record.Элемент(code, 0).text(), record.idCSM().value(code));
    }
    case C::SourceDocumentDetails:
    case C::SourceDocumentFull:
    case C::ActDocumentDetails: return documentDetails(record, c);
    default: return joinedText(record);
    }
}

} // namespace kvx::nested_editor::editing
