/*
 * Decodes an object file's text, splits it into lines and picks out the tagged records, whose
 * comma-separated fields carry the data. Reading takes two passes over the same bytes:
 * readWfzParcels checks the two heading lines and lists the parcels, then readWfzPoints gathers
 * the points of the chosen one. The second pass does not repeat the heading check, so it relies on
 * the first having accepted the file.
 */
#include "coordinate-import/wfz_reader.h"

#include "frame/numbers.h"
#include "platform/text_codec.h"

namespace kvx::coordinate_import {
namespace {

const QString FamilyWord = QStringLiteral("СОРВИН");

// A record starts with its two-letter tag in quotes, so "УЧ",5 matches the tag УЧ; the size test
// keeps the four index reads inside short or empty lines.
bool isRecord(QStringView line, QStringView tag)
{
    return line.size() >= 4 && line[0] == u'"' && line.mid(1, 2) == tag && line[3] == u'"';
}

// Numbers count from 1; a field the record lacks comes back as a null view, so short records need
// no check of their own.
QStringView field(const QList<QStringView>& fields, int number)
{
    return number >= 1 && number <= fields.size() ? fields[number - 1] : QStringView();
}

} // namespace

WfzParcels readWfzParcels(QByteArrayView bytes)
{
    WfzParcels result;
    // The line and field views point into this string, so it must outlive them; the captions are
    // copied out with toString.
    const QString text = platform::TextCodec::decodeText(bytes);
    const std::vector<QStringView> lines = platform::TextCodec::splitLineViews(text);
    if (lines.empty() || !lines[0].startsWith(FamilyWord, Qt::CaseInsensitive)) {
        result.refusal = QStringLiteral("Файл не является файлом программы \"Сорвин\".");
        return result;
    }
    if (lines.size() < 2 || lines[1].compare(QStringLiteral("ОБРАТНАЯ"), Qt::CaseInsensitive) != 0) {
        result.refusal =
            QStringLiteral("В файле программы \"Сорвин\" не содержатся координаты точек. Для получения "
                           "координат в программе \"Сорвин\" конвертируйте в Обратную геодезическую задачу.");
        return result;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!isRecord(lines[i], u"УЧ"))
            continue;
        WfzParcel parcel;
        const QList<QStringView> fields = lines[i].split(u',');
        parcel.number = frame::readWholeNumber(field(fields, 2)).value_or(0);
        // A record on the last line has no caption: its own text stands for it.
        parcel.caption = (i + 1 < lines.size() ? lines[i + 1] : lines[i]).toString();
        result.parcels << parcel;
    }
    if (result.parcels.isEmpty())
        result.refusal =
            QStringLiteral("В этом файле программы \"Сорвин\" не содержатся данные об участках и координатах "
                           "точек.");
    return result;
}

WfzPoints readWfzPoints(QByteArrayView bytes, int chosenParcel)
{
    WfzPoints result;
    if (chosenParcel == 0) {
        result.refusal = QStringLiteral("Не был выбран участок, импорт не выполнен.");
        return result;
    }
    const QString text = platform::TextCodec::decodeText(bytes);
    const std::vector<QStringView> lines = platform::TextCodec::splitLineViews(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        if (!isRecord(line, u"ТЧ"))
            continue;
        // Quotes go before the split, so a quoted number or designation reads like a bare one. The
        // fields are views into this string.
        QString unquoted = line.toString();
        unquoted.remove(u'"');
        const QList<QStringView> fields = QStringView(unquoted).split(u',');
        // Compared as a double: 3 matches parcel 3, while 3.5 matches no parcel.
        const std::optional<double> parcel = frame::readLeadingNumber(field(fields, 2));
        if (!parcel || *parcel != chosenParcel)
            continue;
        const std::optional<double> x = readCoordinate(field(fields, 4)), y = readCoordinate(field(fields, 5));
        if (!x || !y) {
            // The index counts from 0, the reported line number from 1.
            result.list.skipped.add(int(i) + 1, line);
            continue;
        }
        drawing::PointRecord p;
        p.Designation = field(fields, 7).toString();
        p.X = *x;
        p.Y = *y;
        result.list.points.push_back(std::move(p));
    }
    return result;
}

} // namespace kvx::coordinate_import
