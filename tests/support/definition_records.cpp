/*
 * Turns test rows into definition table text. Each row is laid out by index in a list as wide as
 * its record, so items no member fills stay empty and the width holds; the finished records follow
 * one another with nothing between them.
 */
#include "support/definition_records.h"

#include "definitions/definition_tables.h"

#include <QStringList>

namespace kvx::test {
namespace {

// Every item of a description has its place in a record.
static_assert(definitions::FieldRecordWidth >= 19 && definitions::ColumnRecordWidth >= 11);

// The join puts an apostrophe between items and the last one is added here, so an empty final item
// is still terminated: "a", "", "b" becomes a''b'.
QString recordText(const QStringList& items)
{
    return items.join(u'\'') + u'\'';
}

// Only an unset caption falls back to prefix and id; one set to an empty string stays empty.
// Prefix "F" and id "12" give "F12".
QString captionOf(const std::optional<QString>& caption, const QString& prefix, const QString& id)
{
    return caption ? *caption : prefix + id;
}

} // namespace

QString fieldTableText(const QList<FieldRow>& rows, const QString& captionPrefix)
{
    QString out;
    for (const FieldRow& r : rows) {
        QStringList items(definitions::FieldRecordWidth);
        items[0] = r.section;
        items[1] = r.id;
        items[2] = captionOf(r.caption, captionPrefix, r.id);
        items[3] = r.hint;
        items[4] = r.kind;
        items[5] = r.size;
        items[6] = r.highlight;
        items[7] = r.action;
        items[8] = r.xmlPath;
        items[9] = r.mandatory;
        items[10] = r.maxLength;
        items[11] = r.list;
        items[12] = r.format;
        items[13] = r.passportPathV1;
        items[14] = r.passportPathV2;
        items[15] = r.actXmlPath;
        items[16] = r.actXmlMandatory;
        items[17] = r.shade;
        items[18] = r.extractPath;
        out += recordText(items);
    }
    return out;
}

QString columnTableText(const QList<ColumnRow>& rows, const QString& captionPrefix)
{
    QString out;
    for (const ColumnRow& r : rows) {
        QStringList items(definitions::ColumnRecordWidth);
        items[0] = r.section;
        items[1] = r.table;
        items[2] = r.id;
        items[3] = captionOf(r.caption, captionPrefix, r.id);
        items[4] = r.width;
        items[5] = r.kind;
        items[6] = r.format;
        items[7] = r.maxLength;
        items[8] = r.list;
        items[9] = r.xmlPath;
        items[10] = r.mandatory;
        out += recordText(items);
    }
    return out;
}

} // namespace kvx::test
