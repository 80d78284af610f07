// The engineer-kind transfer, the title page's cadastral number in the characteristics, the
// source-data texts (coordinate systems, measuring instruments) and the source documents'
// requisites with their XML fragments.

#include "calculated-fields/blocks.h"
#include "calculated-fields/calculated_fields.h"
#include "document/section_keys.h"

#include "definitions/definition_store.h"
#include "document/document.h"
#include "frame/text_normalisation.h"
#include "platform/xml.h"

#include <QStringList>
#include <span>

namespace kvx::calculated_fields {

using document::FlexGrid;
using project::ProjectFields;

namespace {

// Added after every part of a row's text; rowText then cuts the last one off by this constant's
// own length.
const QString Separator = QStringLiteral(", ");

// A column of the documents table of version 02: what its text and its fragment take.
enum class CellUse { Text, Files, Addresses, NotInText };
// One entry drives both outputs: rowText takes the use, prefix and suffix, rowFragment the
// element. Prefix and suffix have no effect for file and NotInText columns.
struct DocumentColumn {
    const char16_t* id;
    CellUse use;
    const char16_t* prefix;
    const char16_t* suffix;
    const char16_t* element; // in the fragment, or null
};
// The order of the entries is the order of the parts in the text and of the elements in the
// fragment, so moving an entry changes both.
const DocumentColumn DocumentColumns[] = {
    {u"ИДокКод", CellUse::NotInText, u"", u"", u"CodeDocument"},
    {u"ИДокНаим", CellUse::NotInText, u"", u"", u"Name"},
    {u"ИДокСерия", CellUse::Text, u"серия ", u"", u"Series"},
    {u"ИДокНомер", CellUse::Text, u"№", u"", u"Number"},
    {u"ИДокВыдан", CellUse::Text, u"от ", u" г.", u"Date"},
    {u"ИДокАвтор", CellUse::Text, u"", u"", u"IssueOrgan"},
    {u"ИДокРегНомер", CellUse::Text, u"реестровый №", u"", nullptr},
    {u"ИДокРегДата", CellUse::Text, u"зарегистрирован ", u" г.", nullptr},
    {u"ИДокНачало", CellUse::Text, u"действует с ", u" г.", nullptr},
    {u"ИДокКонец", CellUse::Text, u"по ", u" г.", nullptr},
    {u"ИДокНотариус", CellUse::Text, u"зарегистрировал ", u"", nullptr},
    {u"ИДокФайл", CellUse::Files, u"", u"", u"AppliedFilePDF"},
    {u"ИДокАдрес", CellUse::Addresses, u"", u"", nullptr},
    {u"ИДосОтметки", CellUse::Text, u"", u"", u"Desc"},
    {u"ИДокПодразд", CellUse::Text, u"подразделение ", u"", nullptr},
};
// No entry names an element, because this table gets a composed text but no fragment.
const DocumentColumn GeodeticColumns[] = {
    {u"ИДГНазвПунктаXML", CellUse::Text, u"", u"", nullptr},
    {u"ИДГТипПункта", CellUse::Text, u"", u"", nullptr},
};

struct SourceTable {
    const char16_t* id;
    const char16_t* textColumn;     // the column of the composed text
    const char16_t* fragmentColumn; // the column of the row's XML fragment, or null
};

// "docs/act.pdf" has its last separator at 4, so the result starts at 5: "act.pdf". With no
// separator both searches give -1 and the whole text is returned.
QString fileNamePart(const QString& path)
{
    const qsizetype sep = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(sep + 1);
}

// Series "АБ", number "12" and date "01.02.2010" give "серия АБ, №12, от 01.02.2010 г."; absent
// cells leave out their prefix and suffix as well.
QString rowText(const FlexGrid& g, int r, const QList<std::pair<int, const DocumentColumn*>>& columns)
{
    QString text;
    for (const auto& [col, column] : columns) {
        QString x = g.textMatrix(r, col);
        if (column->use == CellUse::NotInText)
            continue;
        // One cell can hold several paths divided by "|"; each is listed by its file name alone,
        // and absent parts are skipped.
        if (column->use == CellUse::Files) {
            for (const QString& part : x.split(u'|'))
                if (!isAbsent(part))
                    text += fileNamePart(part) + Separator;
            continue;
        }
        if (isAbsent(x))
            continue;
        if (column->use == CellUse::Addresses)
            x.replace(u'|', Separator);
        QString prefix = QString::fromUtf16(column->prefix);
        // A number typed with its own "№" keeps it, and the prefix is dropped so that the sign is
        // not doubled.
        if (prefix == u"№" && x.contains(u'№'))
            prefix.clear();
        text += prefix + x + QString::fromUtf16(column->suffix) + Separator;
    }
    // Must come before the chop, which counts on a separator standing at the end.
    if (text.isEmpty())
        return QStringLiteral("-");
    text.chop(Separator.size());
    return text;
}

// The row's Document element, its texts escaped by the XML layer; "" when no column has one.
QString rowFragment(ProjectFields& f, const FlexGrid& g, int r,
                    const QList<std::pair<int, const DocumentColumn*>>& columns)
{
    // The root is created before it is known whether anything goes into it; the flag set in the
    // loop decides whether it is returned.
    platform::XmlDocument xml = platform::XmlDocument::create();
    platform::XmlNode root = xml.node().appendElement(QStringLiteral("Document"));
    bool any = false;
    for (const auto& [col, column] : columns) {
        const QString x = g.textMatrix(r, col);
        if (!column->element || isAbsent(x))
            continue;
        const QString element = QString::fromUtf16(column->element);
        any = true;
        // The attribute takes the cell's text as it stands, paths and "|" included, unlike the
        // bare file names in rowText. Dates are normalised and the document kind is replaced by
        // its classifier code.
        if (column->use == CellUse::Files)
            root.appendElement(element).setAttribute(QStringLiteral("Name"), x);
        else if (element == u"Date")
            root.appendElement(element, frame::NormalizeDate(x));
        else if (element == u"CodeDocument")
            root.appendElement(element, f.defs().НайтиВКлассификаторе(x, QStringLiteral("dAllDocuments"), false));
        else
            root.appendElement(element, x);
    }
    return any ? root.toString() : QString();
}

} // namespace

// Copies the engineer's fields into the matching fields for a natural person, source on the left
// and target on the right of each pair. The type is written in any case, and a source that exists
// but is empty still overwrites its target.
void engineerTransfer(ProjectFields& f)
{
    static const std::pair<const char16_t*, const char16_t*> pairs[] = {
        {u"КИФФам", u"КИФамилия"},           {u"КИФИмя", u"КИИмя"},
        {u"КИФОтч", u"КИОтчество"},          {u"КИДокФЮ", u"КИАттестат"},
        {u"КИТелефонКИ", u"КИТелефонФиз"},   {u"КИАдрес", u"КИАдресФиз"},
        {u"КИЭлАдрес", u"КИЭлПочтаФиз"},     {u"КИОргКИ", u"КИОргНаимФиз"},
        {u"КИОргКИАдрес", u"КИАдресОргФиз"},
    };
    f.write(QStringLiteral("КИТип"), 1, QStringLiteral("Физическое лицо"));
    for (const auto& [from, to] : pairs) {
        const QString source = QString::fromUtf16(from);
        // A source the active definitions lack leaves its target as it is.
        if (f.code(source) >= 0)
            f.write(QString::fromUtf16(to), 1, f.raw(source));
    }
}

// Spreads the title page's number over every present copy of the characteristics, replacing what
// they held, even by an empty text. If the source field is not defined, the copies stay as they
// are.
void titleCadastralNumber(ProjectFields& f)
{
    const QString source = QStringLiteral("ТЛКадНомер");
    if (f.code(source) < 0)
        return;
    const QString number = f.raw(source);
    for (int c : f.presentCopies(document::sections::Characteristics))
        f.write(QStringLiteral("ХКадНомер"), c, number);
}

// Two independent steps: the names of the coordinate systems go into one text field, then each
// instrument row gets its certificate text.
void sourceDataTexts(ProjectFields& f)
{
    const QString systems = QStringLiteral("ИДСистемыКоординат");
    if (f.code(systems) >= 0) {
        QString t;
        // Without the grid or its name column the text stays empty and is still written, which
        // clears the field.
        const int name = f.column(systems, QStringLiteral("ИДСКНаименование"));
        if (const FlexGrid* g = f.grid(systems); g && name > 0)
            for (int r = 1; r < g->rows(); ++r) {
                if (!t.isEmpty())
                    t += Separator;
                t += g->textMatrix(r, name);
            }
        f.write(QStringLiteral("ИДСистемаКоординат"), 1, t);
    }
    const QString instruments = QStringLiteral("ИДСредстваИзмерений");
    const int number = f.column(instruments, QStringLiteral("ИДССертификатНом"));
    const int date = f.column(instruments, QStringLiteral("ИДССертификатДата"));
    const int approval = f.column(instruments, QStringLiteral("ИДССертификатПрибора"));
    FlexGrid* g = f.grid(instruments);
    // This ends the function, so a further step that does not depend on the instruments table has
    // to stand above it.
    if (!g || number <= 0 || date <= 0 || approval <= 0)
        return;
    // The trim takes away the blank left over when one side is empty: number "15" without a date
    // gives "15", not "15 ".
    for (int r = 1; r < g->rows(); ++r)
        g->setTextMatrix(r, approval, frame::trimSpaces(g->textMatrix(r, number) + u' ' + g->textMatrix(r, date)));
}

// Composes a text for each row of one table, the documents in version 2 and the geodetic base
// otherwise, and in the engineer transfer pass of version 2 also the row's XML fragment.
void sourceDocuments(ProjectFields& f, const CalculationPass& pass)
{
    const bool documents = f.defs().SchemaVersionCode == 2;
    const SourceTable table = documents ? SourceTable{u"ИДДокументы", u"ИДДРеквДокумента", u"ИДДРеквДокументаXML"}
                                        : SourceTable{u"ИДГеоОснова", u"ИДГНазвП", nullptr};
    const QString id = QString::fromUtf16(table.id);
    FlexGrid* g = f.grid(id);
    const int textCol = f.column(id, QString::fromUtf16(table.textColumn));
    if (!g || textCol <= 0)
        return;
    // The text column is the table's last, never shown: added to the grid once, rewritten after.
    if (g->cols() <= textCol) {
        // Columns count from 0, so a text column 15 needs 16 columns.
        g->setCols(textCol + 1);
        g->setColWidth(textCol, 0);
    }
    // Holds only the columns that the active definitions place in the table, so the row functions
    // need no check of their own. The pointers lead into the constant tables above and stay valid.
    QList<std::pair<int, const DocumentColumn*>> columns;
    for (const DocumentColumn& column : documents ? std::span<const DocumentColumn>(DocumentColumns)
                                                  : std::span<const DocumentColumn>(GeodeticColumns))
        if (const int col = f.column(id, QString::fromUtf16(column.id)); col > 0)
            columns.append({col, &column});
    // Zero switches the fragments off. The condition also keeps the geodetic table's null column
    // name from being looked up.
    const int fragmentCol =
        documents && pass.engineerTransferPass ? f.column(id, QString::fromUtf16(table.fragmentColumn)) : 0;
    for (int r = 1; r < g->rows(); ++r) {
        if (fragmentCol > 0) {
            // A row that yields no fragment keeps the one already in its cell, whereas the text
            // below is rewritten on every pass.
            const QString fragment = rowFragment(f, *g, r, columns);
            if (!fragment.isEmpty())
                g->setTextMatrix(r, fragmentCol, fragment);
        }
        g->setTextMatrix(r, textCol, rowText(*g, r, columns));
    }
}

} // namespace kvx::calculated_fields
