#include "definitions/definition_tables.h"

#include "frame/numbers.h"
#include "frame/stored_text.h"
#include "frame/text_normalisation.h"

#include <QFile>

namespace kvx::definitions {
namespace {

// (items - 1) / width - 1, rounded to the nearest whole number with halves to even, in exact
// integer arithmetic: the last record index that the text holds (-1 for none).
int lastRecordIndex(int upperBound, int width)
{
    const int num = upperBound - width;
    int q = num / width;
    int r = num % width;
    if (r < 0) { // floor division
        r += width;
        --q;
    }
    if (2 * r > width || (2 * r == width && (q % 2 != 0)))
        ++q;
    return q;
}

} // namespace

QList<int> wholeNumbers(const QStringList& texts)
{
    QList<int> out;
    out.reserve(texts.size());
    for (const QString& t : texts)
        out.append(frame::readWholeNumber(t).value_or(0));
    return out;
}

ParsedTable parseTableText(QStringView text, int width)
{
    ParsedTable table;
    if (width <= 0)
        return table;
    const QList<QStringView> items = text.split(u'\'');
    table.items = int(items.size());
    const int last = lastRecordIndex(table.items - 1, width);
    table.records = last + 1 > 0 ? last + 1 : 0;
    table.columns.resize(width);
    for (QStringList& column : table.columns)
        column.reserve(table.records);
    for (int i = 0; i < table.records; ++i) {
        for (int j = 0; j < width; ++j) {
            const qsizetype k = qsizetype(i) * width + j;
            table.columns[j].append(k < items.size() ? items[k].toString() : QString());
        }
    }
    return table;
}

QString tableTextFromFile(const QByteArray& utf8)
{
    // One pass: the text is half a megabyte and read at every start.
    const QString all = QString::fromUtf8(utf8);
    QString text(all.size() * 2, Qt::Uninitialized);
    QChar* out = text.data();
    const QChar* p = all.constData();
    const QChar* const end = p + all.size();
    while (p < end) {
        const QChar* lineEnd = p;
        while (lineEnd < end && *lineEnd != u'\n')
            ++lineEnd;
        const QChar* next = lineEnd < end ? lineEnd + 1 : end;
        if (lineEnd > p && lineEnd[-1] == u'\r')
            --lineEnd;
        if (lineEnd > p && *p != u'#') {
            for (; p < lineEnd; ++p) {
                if (*p == u'¶') {
                    *out++ = u'\r';
                    *out++ = u'\n';
                } else {
                    *out++ = *p;
                }
            }
        }
        p = next;
    }
    text.truncate(out - text.constData());
    return text;
}

FieldDefinitionTable fieldTableFromText(QStringView text)
{
    ParsedTable p = parseTableText(text, FieldRecordWidth);
    auto& c = p.columns;
    FieldDefinitionTable t;
    t.SectionKey = std::move(c[0]);
    t.FieldId = std::move(c[1]);
    t.Caption = std::move(c[2]);
    t.Hint = std::move(c[3]);
    t.FieldKind = std::move(c[4]);
    t.FieldSizeCurrent = wholeNumbers(c[5]);
    t.FieldSizeDefault = t.FieldSizeCurrent;
    t.FieldLayoutSize = t.FieldSizeCurrent;
    t.TableFirstColumnRow = t.FieldSizeCurrent;
    t.Highlight = std::move(c[6]);
    t.ActionCode = std::move(c[7]);
    t.XmlPath = std::move(c[8]);
    t.XmlMandatory = std::move(c[9]);
    t.MaxLength = std::move(c[10]);
    t.ListName = std::move(c[11]);
    t.NumberFormat = std::move(c[12]);
    t.PassportPathV1 = std::move(c[13]);
    t.PassportPathV2 = std::move(c[14]);
    t.ActXmlPath = std::move(c[15]);
    t.ActXmlMandatory = std::move(c[16]);
    t.ShadeRecordColumns = std::move(c[17]);
    t.ExtractPath = std::move(c[18]);
    return t;
}

TableColumnTable columnTableFromText(QStringView text)
{
    ParsedTable p = parseTableText(text, ColumnRecordWidth);
    auto& c = p.columns;
    TableColumnTable t;
    t.ColumnSectionKey = std::move(c[0]);
    t.TableId = std::move(c[1]);
    t.ColumnId = std::move(c[2]);
    t.ColumnCaption = std::move(c[3]);
    t.ColumnWidthPercent = wholeNumbers(c[4]);
    t.ColumnKindCode = std::move(c[5]);
    t.ColumnNumberFormat = std::move(c[6]);
    t.ColumnMaxLength = std::move(c[7]);
    t.ColumnListName = std::move(c[8]);
    t.ColumnXmlPath = std::move(c[9]);
    t.ColumnXmlMandatory = std::move(c[10]);
    return t;
}

GuidanceTextTable guidanceTableFromText(QStringView text)
{
    ParsedTable p = parseTableText(text, GuidanceRecordWidth);
    auto& c = p.columns;
    return {std::move(c[0]), std::move(c[1]), std::move(c[2]), std::move(c[3])};
}

ClassifierDictionary classifierDictionaryFromText(QStringView text)
{
    ParsedTable p = parseTableText(text, ClassifierRecordWidth);
    auto& c = p.columns;
    return {std::move(c[0]), std::move(c[1]), std::move(c[2]), std::move(c[3])};
}

DefinitionTexts DefinitionTexts::fromFolder(const QString& folder)
{
    auto read = [&folder](const char* name) {
        QFile file(folder + u'/' + QLatin1String(name));
        if (!file.open(QIODevice::ReadOnly))
            return QString(); // a table not written yet is an empty table
        return tableTextFromFile(file.readAll());
    };
    DefinitionTexts t;
    t.fields[0] = read("fields-1.txt");
    t.fields[1] = read("fields-2.txt");
    t.fields[2] = read("fields-3.txt");
    t.columns[0] = read("columns-1.txt");
    t.columns[1] = read("columns-2.txt");
    t.columns[2] = read("columns-3.txt");
    t.guidanceA = read("guidance-a.txt");
    t.guidanceB = read("guidance-b.txt");
    t.classifiers = read("classifiers.txt");
    return t;
}

} // namespace kvx::definitions
