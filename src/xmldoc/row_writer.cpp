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

bool isEmptyOrDash(const QString& v) { return v.isEmpty() || v == u"-"; }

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

QString RowWriting::tableCaption() const { return defs.Caption.value(num); }

QString RowWriting::columnCaption(qint32 k) const { return defs.ColumnCaption.value(k); }

QString RowWriting::tablePlace() const
{
    return QStringLiteral("таблица ") + quoted(tableCaption()) + QStringLiteral(" в разделе ") +
           quoted(values.CurrentSectionCaption);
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

void AddStroka(const QString& stroka, const document::FlexGrid& tabl, qint32 j, const QString& nod, XmlNode& elemMain,
               qint32 vsego, qint32 num, const ExportValues& values, const definitions::DefinitionStore& defs)
{
    // The cadastral-number and cell checks quote the shared caption.
    frame::CurrentSectionCaption = values.CurrentSectionCaption;
    const detail::RowWriting w{stroka, tabl, j, nod, elemMain, vsego, num, values, defs};
    const QString& object = values.ObjectElementName;
    const int version = defs.SchemaVersionCode;
    const QString sub = QStringLiteral("Sub");
    const QString subOne = QStringLiteral("Sub_") + object;
    const QString uncompleted = QStringLiteral("Sub_Uncompleted_Building");
    const bool subObjectMode = (nod == sub + object + u's' && version >= 3 && nod != u"SubConstructions" &&
                                nod != u"SubUncompleteds") ||
                               nod == subOne || nod == uncompleted;
    const bool subObjectElement =
        ((nod == sub + (object == u"Flat" ? object : object + u's') || nod == u"SubConstructions") && version != 2) ||
        nod == subOne || nod == uncompleted;
    const QString appendix = QStringLiteral("STD_TP/") + object + QStringLiteral("/Appendix");
    const bool otherDocuments = stroka == QStringLiteral("STD_TP/") + object + QStringLiteral("/Input_Data/Documents") ||
                                stroka == u"BoundToGKN/Request_BoundToGKN/Bounds/Bound/Documents";
    const QString fieldId = defs.FieldId.value(num);
    const QString table = w.tablePlace();
    auto cell = [&](int row, int col) { return frame::trimSpaces(tabl.textMatrix(row, col)); };
    std::optional<QString> key;  // the sub-object's value in the row's first column
    XmlNode searched;  // the element last searched for a column's path, and its node path
    QString searchedPath;

    for (int i = tabl.cols() - 1; i >= 1; --i) {
        const qint32 k = FindColumnDescriptor(num, i, defs);
        qsizetype at = 0;
        const QString path = columnPathOf(values, k, stroka, &at);
        if (path.isEmpty())
            continue;
        const bool required = values.ColumnXmlDescriptors.RequiredList.value(k).split(u' ').value(at) == u"1";
        const QString column = quoted(w.columnCaption(k));
        const QString inRow = QStringLiteral(" в строке ") + QString::number(j);
        QString v = CheckCellValue(k, cell(j, i), true, j, defs);

        XmlNode target;
        bool found = true;
        if (subObjectMode) {
            if (!key)
                key = detail::checkCellValue(FindColumnDescriptor(num, 1, defs), cell(j, 1), true, 1, defs, false);
            const XmlNode container = version == 2 && !elemMain.isNull() ? elemMain.parent() : elemMain;
            found = false;
            for (const XmlNode& child : container.childElements()) {
                const QList<platform::XmlAttribute> attributes = child.attributes();
                if (!attributes.isEmpty() && attributes.first().value == *key) {
                    target = child;
                    found = true;
                    break;
                }
            }
        } else {
            target = w.rowElement();
        }

        if ((stroka == appendix && (i == 13 || i == 14)) || (otherDocuments && (i == 12 || i == 13))) {
            detail::writeDocumentFiles(w, k, v, i == (stroka == appendix ? 13 : 12));
            continue;
        }
        if (found && target.hasChildNodes()) {
            if (!(target == searched)) {
                searched = target;
                searchedPath = GetNodePath(target);
            }
            target = FindElementByPath(target, searchedPath, elementPathOf(path), 0);
        }
        const QString attribute = attributeOf(path);

        bool reported = false;  // the value was refused with a finding of its own
        if (found && !isEmptyOrDash(v)) {
            const QString list = defs.ColumnListName.value(k);
            auto lookUp = [&](const QString& classifier) {
                const QString code = defs.НайтиВКлассификаторе(v, classifier, false);
                if (code.isEmpty()) {
                    recordFinding(QStringLiteral("Некорректно заполнена ") + table + QStringLiteral(". Значение ") +
                                      quoted(v) + QStringLiteral(" поля ") + column + inRow +
                                      QStringLiteral(" не найдено в классификаторе ") + quoted(classifier) +
                                      QStringLiteral(" и не сохранено в электронный документ"),
                                  false);
                    reported = true;
                }
                v = code;
            };
            if (list == u"ЧастиЭтажи") {
                detail::writePositionRecord(w, k, target, v);
                continue;
            }
            if (list == u"dQFactor") {
                // The factor's code stands in the column before.
                lookUp(QStringLiteral("dQFactor") + defs.НайтиВКлассификаторе(cell(j, i - 1), QStringLiteral("dFactor"), false));
            } else if (list.contains(u"dVibrat") || list == u"dFXMLVibrat") {
                v = detail::fileReference(w, k, v);
            } else if (!list.isEmpty() && list != u"dAddress") {
                lookUp(list);
            }

            if (tabl.textMatrix(0, i).toLower().contains(u"дата") && v.size() < 11) {
                const QString date = frame::NormalizeDate(v);
                if (date.isEmpty() && !isEmptyOrDash(v))
                    recordFinding(QStringLiteral("Некорректно заполнена ") + table + QStringLiteral(". Значение ") +
                                      quoted(v) + QStringLiteral(" поля ") + column + inRow +
                                      QStringLiteral(" не соответствует формату даты"),
                                  false);
                v = date;
            }

            const QString columnId = defs.ColumnId.value(k);
            if ((columnId == u"ХРанееЗУНомер" || columnId == u"ХНомер") && !isEmptyOrDash(v)) {
                // A former number is checked as a cadastral number when its kind, the row's
                // first cell, says so.
                const QString kind = defs.НайтиВКлассификаторе(
                    detail::checkCellValue(k - 1, cell(j, 1), true, j, defs, false), defs.ColumnListName.value(k - 1), false);
                if (kind == u"03")
                    v = frame::CheckCadastralNumber(
                        v, columnId == u"ХНомер" ? frame::Premises : frame::RealEstateObject, w.columnCaption(k), j,
                        w.tableCaption(), false, true, false, version);
            } else if (version == 3 && columnId == u"ХИДЗКадастрНомер" && !isEmptyOrDash(v)) {
                v = frame::CheckCadastralNumber(v, frame::RealEstateObject, w.columnCaption(k), j, w.tableCaption(),
                                                false, true, false, version);
            } else if (version == 6 && (columnId == u"МсвНомТочки" || columnId == u"МНомТочки")) {
                // «н12»: point 12 with the prefix of a new point.
                // These findings name the column, unquoted, where the others name the table.
                const QString pointTable = QStringLiteral("таблица ") + w.columnCaption(k) + QStringLiteral(" в разделе ") +
                                           quoted(values.CurrentSectionCaption);
                const QString prefix = frame::trimSpaces(frame::FilterNumberChars(v, 1));
                v = frame::FilterNumberChars(v, 0);
                if (frame::trimSpaces(v).isEmpty())
                    recordFinding(QStringLiteral("Некорректно заполнена ") + pointTable +
                                      QStringLiteral(". В обозначении точки") + inRow +
                                      QStringLiteral(" не найден порядковый номер точки"),
                                  false);
                if (!prefix.isEmpty())
                    EditNode(target, prefix, false, QStringLiteral("PointPref"));
                else if (!target.isNull())
                    target.removeAttribute(QStringLiteral("PointPref"));
                if (!prefix.isEmpty() && prefix != u"н")
                    recordFinding(QStringLiteral("Возможно, некорректно заполнена ") + pointTable +
                                      QStringLiteral(". Обозначение точки") + inRow +
                                      QStringLiteral(" содержит лишние символы, кроме разрешенного префикса \"н\". "
                                                     "Проверьте правильность ввода обозначения точки"),
                                  true);
            }

            if (!v.isEmpty()) {
                const QStringList parts = v.split(u'\'');
                const bool address = path.contains(u"Location") && !path.contains(u"SpecificLocation");
                if (!address) {
                    EditNode(target, v, false, attribute);
                    continue;
                }
                if (parts.size() >= 15) {
                    const QString region = frame::trimSpaces(parts[3]);
                    const QString code = ExportRegionCode(region);
                    if (code == u"99")
                        recordFinding(QStringLiteral("Возможно, некорректно заполнена ") + table +
                                          QStringLiteral(". В адресе поля ") + column + inRow +
                                          QStringLiteral(" не указан субъект Российской Федерации, в электронный "
                                                         "документ записан код \"99\""),
                                      true);
                    else if (code == u"98")
                        recordFinding(QStringLiteral("Возможно, некорректно заполнена ") + table +
                                          QStringLiteral(". Субъект Российской Федерации ") + quoted(region) +
                                          QStringLiteral(" в адресе поля ") + column + inRow +
                                          QStringLiteral(" не найден, в электронный документ записан код \"98\""),
                                      true);
                    if (!target.isNull() && !CleanAddressNodes(target, parts, false))
                        w.remove(target.parent());
                    continue;
                }
            }
        }

        // An empty value, or one that could not be written.
        if (!found)
            continue;
        if (required) {
            if (fieldId == u"ХКадНомерРанееЗУ" && v == u"-" && attribute == u"Number") {
                recordFinding(QStringLiteral("Возможно, некорректно заполнена ") + table + QStringLiteral(". Значения поля ") +
                                  column + inRow +
                                  QStringLiteral(" \"-\" допускается только в случаях, когда помещение ставится на учет "
                                                 "одновременно со зданием или сооружением, в котором оно расположено"),
                              true);
                EditNode(target, v, false, attribute, false, true);
            } else if (!reported) {
                recordFinding(quoted(w.tableCaption()) + QStringLiteral(" в разделе ") + quoted(values.CurrentSectionCaption) +
                                  QStringLiteral(". Не заполнено обязательное поле ") + column + inRow,
                              false, frame::ProtocolTableIncorrect);
            }
            continue;
        }
        if (!isEmptyOrDash(v))
            recordFinding(QStringLiteral("Возможно, некорректно заполнена ") + table + QStringLiteral(". Значения поля ") +
                              column + inRow +
                              QStringLiteral(" не является корректным и не сохранено в электронный документ"),
                          true);
        if (target.isNull())
            continue;
        if (!attribute.isEmpty()) {
            target.removeAttribute(attribute);
            if (!target.hasAttributes() && !subObjectElement)
                w.remove(target);
        } else if (target.parent().children().size() == 1) {
            w.remove(target.parent());
        } else {
            w.remove(target);
        }
    }
}

void ReadStroka(const QString& stroka, document::FlexGrid& tabl, qint32 j, const XmlNode& row, const QString& rowPath,
                qint32 num, const ExportValues& values, const RowReading& reading,
                const definitions::DefinitionStore& defs)
{
    const QString& object = values.ObjectElementName;
    const int version = defs.SchemaVersionCode;
    const QString appendix = QStringLiteral("STD_TP/") + object + QStringLiteral("/Appendix");
    const bool otherDocuments = stroka == QStringLiteral("STD_TP/") + object + QStringLiteral("/Input_Data/Documents")
                                || stroka == u"BoundToGKN/Request_BoundToGKN/Bounds/Bound/Documents";
    ReadMarks unused;
    ReadMarks& marks = reading.marks ? *reading.marks : unused;
    auto fault = [&](const XmlNode& e, const QString& attribute, const QString& v, const QString& why) {
        if (reading.fault && !why.isEmpty())
            reading.fault(e, attribute, v, why);
    };
    // Left to right: a factor's code is read through the column before it.
    for (int i = 1; i < tabl.cols(); ++i) {
        const qint32 k = FindColumnDescriptor(num, i, defs);
        qsizetype at = 0;
        const QString path = columnPathOf(values, k, stroka, &at);
        if (path.isEmpty())
            continue;
        if ((stroka == appendix && (i == 13 || i == 14)) || (otherDocuments && (i == 12 || i == 13))) {
            const XmlNode images = row.descendantElements({QStringLiteral("Images")}, 1).value(0);
            tabl.setTextMatrix(j, i, detail::readDocumentFiles(images, i == (stroka == appendix ? 13 : 12), reading));
            continue;
        }
        const QString elementPath = elementPathOf(path);
        const QString attribute = attributeOf(path);
        XmlNode e = row;
        if (elementPath != rowPath) {
            if (!elementPath.startsWith(rowPath + u'/'))
                continue;
            for (const QString& step : elementPath.mid(rowPath.size() + 1).split(u'/'))
                e = e.isNull() ? XmlNode() : e.firstChildElement(step);
        }
        if (e.isNull())
            continue;
        const QString list = defs.ColumnListName.value(k);
        if (list == u"ЧастиЭтажи") {
            tabl.setTextMatrix(j, i, detail::readPositionRecord(e, reading));
            continue;
        }
        if (attribute.isEmpty() && !e.childElements().isEmpty() && path.contains(u"Location")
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
        if (tabl.textMatrix(0, i).toLower().contains(u"дата") && v.size() == 10) {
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
