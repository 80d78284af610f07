#include "xmldoc/row_writer.h"

#include "frame/cadastral_number.h"
#include "frame/protocol.h"
#include "frame/text_normalisation.h"
#include "xmldoc/address_nodes.h"
#include "xmldoc/cell_values.h"
#include "xmldoc/findings.h"
#include "xmldoc/row_writer_p.h"
#include "xmldoc/xml_nodes.h"

#include <QDate>

#include <algorithm>
#include <optional>

namespace kvx::xmldoc {

using platform::XmlNode;

namespace {

bool isEmptyOrDash(const QString& v)
{
    return v.isEmpty() || v == u"-";
}

// "a/b/@x" names the element "a/b" and its attribute "x".
QString elementPathOf(const QString& path)
{
    const qsizetype at = path.indexOf(u'@');
    return at < 0 ? path : path.left(std::max<qsizetype>(at - 1, 0));
}

QString attributeOf(const QString& path)
{
    const qsizetype at = path.indexOf(u'@');
    return at < 0 ? QString() : path.mid(at + 1);
}

// The path of column row k in this table's context: the first of its paths under `stroka`,
// with its place in the list; empty when it has none.
QString columnPathOf(const ExportValues& values, qint32 k, const QString& stroka, qsizetype* at)
{
    const QString pathList = values.ColumnXmlDescriptors.PathList.value(k);
    if (k < 0 || pathList.isEmpty())
        return {};
    const QStringList paths = pathList.split(u' ');
    for (*at = 0; *at < paths.size(); ++*at)
        if (paths[*at].contains(stroka))
            return paths[*at];
    return {};
}

} // namespace

namespace detail {

XmlNode RowWriting::rowElement() const
{
    if (elemMain.isNull() || vsego < 1)
        return {};
    return elemMain.childElementAt(vsego - 1);
}

QString RowWriting::tableCaption() const
{
    return defs.Caption.value(num);
}

QString RowWriting::columnCaption(qint32 k) const
{
    return defs.ColumnCaption.value(k);
}

QString RowWriting::tablePlace() const
{
    return QStringLiteral("таблица ") + quoted(tableCaption()) + QStringLiteral(" в разделе ")
           + quoted(values.CurrentSectionCaption);
}

void RowWriting::remove(XmlNode node) const
{
    // The root element stays: a document without one is no document.
    if (node.isNull() || !node.parent().isElement())
        return;
    for (XmlNode n = elemMain; !n.isNull(); n = n.parent())
        if (n == node) {
            elemMain = XmlNode();
            break;
        }
    node.remove();
}

} // namespace detail

qint32 FindColumnDescriptor(qint32 fieldRow, qint32 n, const definitions::DefinitionStore& defs)
{
    const QString table = defs.FieldId.value(fieldRow);
    if (table.isEmpty() || n < 1)
        return -1;
    qint32 seen = 0;
    for (qint32 r = 0; r < defs.columnRowCount(); ++r)
        if (defs.TableId[r] == table && ++seen == n)
            return r;
    return -1;
}

QList<PlannedColumn> PlanColumns(const QString& stroka, qint32 columns, qint32 num, const ExportValues& values,
                                 const definitions::DefinitionStore& defs)
{
    QList<PlannedColumn> plan(std::max<qint32>(columns, 0));
    for (qint32 i = 1; i < columns; ++i) {
        PlannedColumn& p = plan[i];
        p.k = FindColumnDescriptor(num, i, defs);
        qsizetype at = 0;
        p.path = columnPathOf(values, p.k, stroka, &at);
        if (p.path.isEmpty())
            continue;
        p.required = values.ColumnXmlDescriptors.RequiredList.value(p.k).split(u' ').value(at) == u"1";
        p.elementPath = elementPathOf(p.path);
        p.attribute = attributeOf(p.path);
        p.list = defs.ColumnListName.value(p.k);
        p.fileList = p.list.contains(u"dVibrat") || p.list == u"dFXMLVibrat";
        p.address = p.path.contains(u"Location") && !p.path.contains(u"SpecificLocation");
    }
    return plan;
}

QList<bool> DateColumns(const document::FlexGrid& tabl)
{
    QList<bool> dates(std::max(tabl.cols(), 0), false);
    for (int i = 1; i < tabl.cols(); ++i)
        dates[i] = tabl.textMatrix(0, i).contains(u"дата", Qt::CaseInsensitive);
    return dates;
}

namespace {

// What a row's columns share: the mode, the element kinds it decides, the texts of its findings.
struct RowSetting {
    const detail::RowWriting& w;
    // The cells go to the sub-object element holding the row's first cell, not to the row's element.
    bool subObjectMode = false;
    // The sub-object's element stays when its last attribute goes.
    bool subObjectElement = false;
    bool appendix = false;       // the appendix table: its columns 13 and 14 are files
    bool otherDocuments = false; // the documents tables: their columns 12 and 13 are files
    QString fieldId;
    std::optional<QString> key; // the sub-object's value in the row's first column
    XmlNode searched;           // the element last searched for a column's path,
    QString searchedPath;       // and its node path

    QString cell(int row, int col) const { return frame::trimSpaces(w.tabl.textMatrix(row, col)); }
    // «таблица "{T}" в разделе "{S}"», for a finding.
    QString table() const { return w.tablePlace(); }
    bool isFileColumn(int i) const
    {
        return (appendix && (i == 13 || i == 14)) || (otherDocuments && (i == 12 || i == 13));
    }
};

// One column of the row being written.
struct CellWriting {
    int i = 0;                              // the grid column
    qint32 k = -1;                          // its column descriptor
    const PlannedColumn* planned = nullptr; // its path in this context, list, ...
    QString elementPath;                    // its path's element part and the attribute it ends in
    QString attribute;
    bool required = false;
    bool dateColumn = false; // its caption names a date
    const detail::RowWriting* w = nullptr;
    QString v;      // the value, as it is turned on its way to the document
    XmlNode target; // the element it goes to
    bool found = true;
    bool reported = false; // the value was refused with a finding of its own

    // The quoted caption and « в строке j», as findings name them.
    QString column() const { return quoted(w->columnCaption(k)); }
    QString inRow() const { return QStringLiteral(" в строке ") + QString::number(w->j); }
};

// text == a + b + c, without making the joined text (asked for every row).
bool joins(QStringView text, QStringView a, QStringView b, QStringView c = {})
{
    return text.size() == a.size() + b.size() + c.size() && text.startsWith(a) && text.endsWith(c)
           && text.mid(a.size(), b.size()) == b;
}

RowSetting rowSetting(const detail::RowWriting& w)
{
    RowSetting r{w};
    const QString& object = w.values.ObjectElementName;
    const QString& nod = w.nod;
    const int version = w.defs.SchemaVersionCode;
    const bool subOne = joins(nod, u"Sub_", object);
    const bool uncompleted = nod == u"Sub_Uncompleted_Building";
    r.subObjectMode =
        (joins(nod, u"Sub", object, u"s") && version >= 3 && nod != u"SubConstructions" && nod != u"SubUncompleteds")
        || subOne || uncompleted;
    r.subObjectElement =
        ((joins(nod, u"Sub", object, object == u"Flat" ? u"" : u"s") || nod == u"SubConstructions") && version != 2)
        || subOne || uncompleted;
    r.appendix = joins(w.stroka, u"STD_TP/", object, u"/Appendix");
    r.otherDocuments = joins(w.stroka, u"STD_TP/", object, u"/Input_Data/Documents")
                       || w.stroka == u"BoundToGKN/Request_BoundToGKN/Bounds/Bound/Documents";
    r.fieldId = w.defs.FieldId.value(w.num);
    return r;
}

// Row mode: the row's element.
XmlNode rowTarget(const detail::RowWriting& w)
{
    return w.rowElement();
}

// Sub-object mode: the child of the container (elemMain, in version 2 its parent) whose first
// attribute holds the row's first cell; null when there is none.
XmlNode subObjectTarget(RowSetting& r)
{
    const detail::RowWriting& w = r.w;
    if (!r.key)
        r.key = detail::checkCellValue(FindColumnDescriptor(w.num, 1, w.defs), r.cell(w.j, 1), true, 1, w.defs, false);
    const XmlNode container = w.defs.SchemaVersionCode == 2 && !w.elemMain.isNull() ? w.elemMain.parent() : w.elemMain;
    for (const XmlNode& child : container.childElements()) {
        const QList<platform::XmlAttribute> attributes = child.attributes();
        if (!attributes.isEmpty() && attributes.first().value == *r.key)
            return child;
    }
    return {};
}

// The column's element below the row's (or sub-object's) element, as its path names it.
void findCellElement(RowSetting& r, CellWriting& c)
{
    if (!c.found || !c.target.hasChildNodes())
        return;
    if (!(c.target == r.searched)) {
        r.searched = c.target;
        r.searchedPath = GetNodePath(c.target);
    }
    c.target = FindElementByPath(c.target, r.searchedPath, c.elementPath, 0);
}

// A value turned into its classifier's code; empty, with a finding, when the classifier lacks it.
void lookUpCode(const RowSetting& r, CellWriting& c, const QString& classifier)
{
    const QString code = r.w.defs.НайтиВКлассификаторе(c.v, classifier, false);
    if (code.isEmpty()) {
        recordFinding(QStringLiteral("Некорректно заполнена ") + r.table() + QStringLiteral(". Значение ") + quoted(c.v)
                          + QStringLiteral(" поля ") + c.column() + c.inRow()
                          + QStringLiteral(" не найдено в классификаторе ") + quoted(classifier)
                          + QStringLiteral(" и не сохранено в электронный документ"),
                      false);
        c.reported = true;
    }
    c.v = code;
}

// A date column's value as the document writes dates; empty, with a finding, when it is none.
void normaliseDate(const RowSetting& r, CellWriting& c)
{
    if (c.v.size() >= 11 || !c.dateColumn)
        return;
    const QString date = frame::NormalizeDate(c.v);
    if (date.isEmpty() && !isEmptyOrDash(c.v))
        recordFinding(QStringLiteral("Некорректно заполнена ") + r.table() + QStringLiteral(". Значение ") + quoted(c.v)
                          + QStringLiteral(" поля ") + c.column() + c.inRow()
                          + QStringLiteral(" не соответствует формату даты"),
                      false);
    c.v = date;
}

// «н12»: point 12 with the prefix of a new point, which goes to the attribute "PointPref".
// These findings name the column, unquoted, where the others name the table.
void writePointNumber(const RowSetting& r, CellWriting& c)
{
    const detail::RowWriting& w = r.w;
    const QString pointTable = QStringLiteral("таблица ") + w.columnCaption(c.k) + QStringLiteral(" в разделе ")
                               + quoted(w.values.CurrentSectionCaption);
    const QString prefix = frame::trimSpaces(frame::FilterNumberChars(c.v, 1));
    c.v = frame::FilterNumberChars(c.v, 0);
    if (frame::trimSpaces(c.v).isEmpty())
        recordFinding(QStringLiteral("Некорректно заполнена ") + pointTable + QStringLiteral(". В обозначении точки")
                          + c.inRow() + QStringLiteral(" не найден порядковый номер точки"),
                      false);
    if (!prefix.isEmpty())
        EditNode(c.target, prefix, false, QStringLiteral("PointPref"));
    else if (!c.target.isNull())
        c.target.removeAttribute(QStringLiteral("PointPref"));
    if (!prefix.isEmpty() && prefix != u"н")
        recordFinding(QStringLiteral("Возможно, некорректно заполнена ") + pointTable
                          + QStringLiteral(". Обозначение точки") + c.inRow()
                          + QStringLiteral(" содержит лишние символы, кроме разрешенного префикса \"н\". "
                                           "Проверьте правильность ввода обозначения точки"),
                      true);
}

// The checks of a number column: a former number as a cadastral number when its kind, the
// row's first cell, says so; a parcel's cadastral number; a point's number.
void checkNumber(const RowSetting& r, CellWriting& c)
{
    const detail::RowWriting& w = r.w;
    const definitions::DefinitionStore& defs = w.defs;
    const int version = defs.SchemaVersionCode;
    const QString columnId = defs.ColumnId.value(c.k);
    if ((columnId == u"ХРанееЗУНомер" || columnId == u"ХНомер") && !isEmptyOrDash(c.v)) {
        const QString kind =
            defs.НайтиВКлассификаторе(detail::checkCellValue(c.k - 1, r.cell(w.j, 1), true, w.j, defs, false),
                                      defs.ColumnListName.value(c.k - 1), false);
        if (kind == u"03")
            c.v = frame::CheckCadastralNumber(c.v, columnId == u"ХНомер" ? frame::Premises : frame::RealEstateObject,
                                              w.columnCaption(c.k), w.j, w.tableCaption(), false, true, false, version);
    } else if (version == 3 && columnId == u"ХИДЗКадастрНомер" && !isEmptyOrDash(c.v)) {
        c.v = frame::CheckCadastralNumber(c.v, frame::RealEstateObject, w.columnCaption(c.k), w.j, w.tableCaption(),
                                          false, true, false, version);
    } else if (version == 6 && (columnId == u"МсвНомТочки" || columnId == u"МНомТочки")) {
        writePointNumber(r, c);
    }
}

// An address column: the address's parts into the element of the old Location layout, the
// element above it gone when nothing is left. False when the value holds too few parts to be
// an address: it is then not written.
bool writeAddress(const RowSetting& r, CellWriting& c)
{
    const QStringList parts = c.v.split(u'\'');
    if (parts.size() < 15)
        return false;
    const QString region = frame::trimSpaces(parts[3]);
    const QString code = ExportRegionCode(region);
    if (code == u"99")
        recordFinding(
            QStringLiteral("Возможно, некорректно заполнена ") + r.table() + QStringLiteral(". В адресе поля ")
                + c.column() + c.inRow()
                + QStringLiteral(" не указан субъект Российской Федерации, в электронный документ записан код \"99\""),
            true);
    else if (code == u"98")
        recordFinding(QStringLiteral("Возможно, некорректно заполнена ") + r.table()
                          + QStringLiteral(". Субъект Российской Федерации ") + quoted(region)
                          + QStringLiteral(" в адресе поля ") + c.column() + c.inRow()
                          + QStringLiteral(" не найден, в электронный документ записан код \"98\""),
                      true);
    if (!c.target.isNull() && !CleanAddressNodes(c.target, parts, false))
        r.w.remove(c.target.parent());
    return true;
}

// A filled cell: turned as its column wants and written. False when nothing was written (the
// value was refused or turned empty): the cell is then left out as an empty one.
bool writeCellValue(RowSetting& r, CellWriting& c)
{
    const detail::RowWriting& w = r.w;
    const QString& list = c.planned->list;
    if (list == u"ЧастиЭтажи") {
        detail::writePositionRecord(w, c.k, c.target, c.v);
        return true;
    }
    if (list == u"dQFactor") {
        // The factor's code stands in the column before.
        lookUpCode(r, c,
                   QStringLiteral("dQFactor")
                       + w.defs.НайтиВКлассификаторе(r.cell(w.j, c.i - 1), QStringLiteral("dFactor"), false));
    } else if (c.planned->fileList) {
        c.v = detail::fileReference(w, c.k, c.v);
    } else if (!list.isEmpty() && list != u"dAddress") {
        lookUpCode(r, c, list);
    }
    normaliseDate(r, c);
    checkNumber(r, c);
    if (c.v.isEmpty())
        return false;
    if (!c.planned->address) {
        EditNode(c.target, c.v, false, c.attribute);
        return true;
    }
    return writeAddress(r, c);
}

// An empty cell, or one that could not be written: a required one is reported (or, for a
// former parcel's number, "-" written), any other goes from the document with its attribute,
// element, or the element above it when it was the only child.
void leaveCellOut(const RowSetting& r, CellWriting& c)
{
    const detail::RowWriting& w = r.w;
    if (!c.found)
        return;
    if (c.required) {
        if (r.fieldId == u"ХКадНомерРанееЗУ" && c.v == u"-" && c.attribute == u"Number") {
            recordFinding(QStringLiteral("Возможно, некорректно заполнена ") + r.table()
                              + QStringLiteral(". Значения поля ") + c.column() + c.inRow()
                              + QStringLiteral(" \"-\" допускается только в случаях, когда помещение ставится на учет "
                                               "одновременно со зданием или сооружением, в котором оно расположено"),
                          true);
            EditNode(c.target, c.v, false, c.attribute, false, true);
        } else if (!c.reported) {
            recordFinding(quoted(w.tableCaption()) + QStringLiteral(" в разделе ")
                              + quoted(w.values.CurrentSectionCaption)
                              + QStringLiteral(". Не заполнено обязательное поле ") + c.column() + c.inRow(),
                          false, frame::ProtocolTableIncorrect);
        }
        return;
    }
    if (!isEmptyOrDash(c.v))
        recordFinding(QStringLiteral("Возможно, некорректно заполнена ") + r.table()
                          + QStringLiteral(". Значения поля ") + c.column() + c.inRow()
                          + QStringLiteral(" не является корректным и не сохранено в электронный документ"),
                      true);
    if (c.target.isNull())
        return;
    if (!c.attribute.isEmpty()) {
        c.target.removeAttribute(c.attribute);
        if (!c.target.hasAttributes() && !r.subObjectElement)
            w.remove(c.target);
    } else if (c.target.parent().children().size() == 1) {
        w.remove(c.target.parent());
    } else {
        w.remove(c.target);
    }
}

} // namespace

void AddStroka(const QString& stroka, const document::FlexGrid& tabl, qint32 j, const QString& nod, XmlNode& elemMain,
               qint32 vsego, qint32 num, const ExportValues& values, const definitions::DefinitionStore& defs)
{
    // The cadastral-number and cell checks quote the shared caption.
    frame::CurrentSectionCaption = values.CurrentSectionCaption;
    const detail::RowWriting w{stroka, tabl, j, nod, elemMain, vsego, num, values, defs};
    RowSetting r = rowSetting(w);
    const QList<PlannedColumn> plan = values.ColumnPlan.size() == tabl.cols()
                                          ? values.ColumnPlan
                                          : PlanColumns(stroka, tabl.cols(), num, values, defs);
    const QList<bool> dates = values.DateColumns.size() == tabl.cols() ? values.DateColumns : DateColumns(tabl);
    for (int i = tabl.cols() - 1; i >= 1; --i) {
        const PlannedColumn& planned = plan[i];
        if (planned.path.isEmpty())
            continue;
        CellWriting c;
        c.i = i;
        c.k = planned.k;
        c.elementPath = planned.elementPath;
        c.attribute = planned.attribute;
        c.required = planned.required;
        c.planned = &planned;
        c.dateColumn = dates[i];
        c.w = &w;
        c.v = CheckCellValue(c.k, r.cell(j, i), true, j, defs);
        if (r.subObjectMode) {
            c.target = subObjectTarget(r);
            c.found = !c.target.isNull();
        } else {
            c.target = rowTarget(w);
        }
        if (r.isFileColumn(i)) {
            detail::writeDocumentFiles(w, c.k, c.v, i == (r.appendix ? 13 : 12));
            continue;
        }
        findCellElement(r, c);
        if (c.found && !isEmptyOrDash(c.v) && writeCellValue(r, c))
            continue;
        leaveCellOut(r, c);
    }
}

void ReadStroka(const QString& stroka, document::FlexGrid& tabl, qint32 j, const XmlNode& row, const QString& rowPath,
                qint32 num, const ExportValues& values, const RowReading& reading,
                const definitions::DefinitionStore& defs)
{
    const QString& object = values.ObjectElementName;
    const int version = defs.SchemaVersionCode;
    const bool appendix = joins(stroka, u"STD_TP/", object, u"/Appendix");
    const bool otherDocuments = joins(stroka, u"STD_TP/", object, u"/Input_Data/Documents")
                                || stroka == u"BoundToGKN/Request_BoundToGKN/Bounds/Bound/Documents";
    ReadMarks unused;
    ReadMarks& marks = reading.marks ? *reading.marks : unused;
    auto fault = [&](const XmlNode& e, const QString& attribute, const QString& v, const QString& why) {
        if (reading.fault && !why.isEmpty())
            reading.fault(e, attribute, v, why);
    };
    // The columns as planned for the table, when they were (the same for every row).
    const bool planned = values.ColumnPlan.size() == tabl.cols();
    // Left to right: a factor's code is read through the column before it.
    for (int i = 1; i < tabl.cols(); ++i) {
        const PlannedColumn* plan = planned ? &values.ColumnPlan[i] : nullptr;
        const qint32 k = plan ? plan->k : FindColumnDescriptor(num, i, defs);
        qsizetype at = 0;
        const QString path = plan ? plan->path : columnPathOf(values, k, stroka, &at);
        if (path.isEmpty())
            continue;
        if ((appendix && (i == 13 || i == 14)) || (otherDocuments && (i == 12 || i == 13))) {
            const XmlNode images = row.descendantElements({QStringLiteral("Images")}, 1).value(0);
            tabl.setTextMatrix(j, i, detail::readDocumentFiles(images, i == (appendix ? 13 : 12), reading));
            continue;
        }
        const QString elementPath = plan ? plan->elementPath : elementPathOf(path);
        const QString attribute = plan ? plan->attribute : attributeOf(path);
        XmlNode e = row;
        if (elementPath != rowPath) {
            if (elementPath.size() <= rowPath.size() || !elementPath.startsWith(rowPath)
                || elementPath[rowPath.size()] != u'/')
                continue;
            for (const QStringView step : QStringView(elementPath).sliced(rowPath.size() + 1).tokenize(u'/'))
                e = e.isNull() ? XmlNode() : e.firstChildElementNamed(step);
        }
        if (e.isNull())
            continue;
        const QString list = plan ? plan->list : defs.ColumnListName.value(k);
        if (list == u"ЧастиЭтажи") {
            tabl.setTextMatrix(j, i, detail::readPositionRecord(e, reading));
            continue;
        }
        if (attribute.isEmpty() && e.hasChildElements() && path.contains(u"Location")
            && !path.contains(u"SpecificLocation")) {
            tabl.setTextMatrix(j, i, ReadAddressNodes(e, marks));
            continue;
        }
        if (!attribute.isEmpty() && !e.hasAttribute(attribute))
            continue;
        QString v = frame::trimSpaces(attribute.isEmpty() ? e.text() : e.attribute(attribute).value_or(QString()));
        if (attribute.isEmpty())
            marks.text(e);
        else
            marks.attribute(e, attribute);
        if (v.isEmpty())
            continue;
        const QString raw = v;
        const QString columnId = defs.ColumnId.value(k);
        if (version == 6 && (columnId == u"МсвНомТочки" || columnId == u"МНомТочки")) {
            if (const std::optional<QString> prefix = e.attribute(QStringLiteral("PointPref"))) {
                marks.attribute(e, QStringLiteral("PointPref"));
                v = frame::trimSpaces(*prefix) + v;
            }
        }
        if (v.size() == 10 && tabl.textMatrix(0, i).toLower().contains(u"дата")) {
            const QDate date = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
            if (date.isValid())
                v = date.toString(QStringLiteral("dd.MM.yyyy"));
            else
                fault(e, attribute, raw, QStringLiteral("значение не является датой"));
        }
        QString classifier;
        if (list == u"dQFactor")
            classifier = QStringLiteral("dQFactor")
                         + defs.НайтиВКлассификаторе(frame::trimSpaces(tabl.textMatrix(j, i - 1)),
                                                     QStringLiteral("dFactor"), false);
        else if (!list.isEmpty() && list != u"dAddress" && !list.contains(u"dVibrat") && list != u"dFXMLVibrat")
            classifier = list;
        if (list.contains(u"dVibrat") || list == u"dFXMLVibrat") {
            v = FileOfPackagePath(v, reading.documentFolder);
            if (reading.file)
                reading.file(v);
        } else if (!classifier.isEmpty()) {
            const QString text = defs.НайтиВКлассификатореТекст(v, classifier);
            if (text.isEmpty())
                fault(e, attribute, raw, QStringLiteral("кода нет в классификаторе ") + quoted(classifier));
            else
                v = text;
        }
        QString why;
        v = PageCellValue(k, v, true, &why, defs);
        fault(e, attribute, raw, why);
        tabl.setTextMatrix(j, i, v);
    }
}

} // namespace kvx::xmldoc
