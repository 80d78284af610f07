#include "coordinate-import/text_readers.h"

#include "frame/names.h"
#include "frame/numbers.h"
#include "frame/text_normalisation.h"
#include "platform/settings_store.h"
#include "platform/text_codec.h"

#include <QStringList>
#include <QVarLengthArray>

namespace kvx::coordinate_import {

namespace {

const QString Section = QStringLiteral("User");

QString stored(const QString& key)
{
    return platform::SettingsStore::get(frame::ApplicationTitle, Section, key);
}

// A stored flag: any non-zero number is true; nothing stored keeps the default.
bool storedFlag(const QString& key, bool fallback)
{
    const QString text = stored(key);
    if (text.isEmpty())
        return fallback;
    return frame::LeadingNumber(text) != 0;
}

// The point of a line whose X and Y fields are coordinates; a line that holds anything else
// (a title, a header "№ X Y", "nan") gives none and is counted.
bool appendPoint(ImportPointList& list, size_t line, QStringView text, const QString& name, QStringView x,
                 QStringView y)
{
    const std::optional<double> vx = readCoordinate(x), vy = readCoordinate(y);
    if (!vx || !vy) {
        list.skipped.add(int(line) + 1, text);
        return false;
    }
    drawing::PointRecord p;
    p.Designation = name;
    p.X = *vx;
    p.Y = *vy;
    list.points.push_back(std::move(p));
    return true;
}

// A designation without the blanks and Tabs around it.
QString trimmedName(QStringView name)
{
    return name.trimmed().toString();
}

// Every so many lines the progress is told; false when it was cancelled, the list emptied.
bool goingOn(const ImportProgress& progress, size_t line, size_t lines, ImportPointList& list)
{
    if (!progress || line % 32768 != 32767 || progress(qint64(line), qint64(lines)))
        return true;
    list = {};
    list.cancelled = true;
    return false;
}

bool blank(QStringView line)
{
    for (QChar c : line)
        if (c != u' ')
            return false;
    return true;
}

// The total-station layouts: fields between single spaces (runs collapsed), the line not
// trimmed, so a leading space gives an empty first field.
ImportPointList readStationFile(QByteArrayView bytes, int nameField, int minFields, const ImportProgress& progress)
{
    ImportPointList list;
    const QString text = platform::TextCodec::decodeText(bytes);
    const std::vector<QStringView> lines = platform::TextCodec::splitLineViews(text);
    // A point record is large: room for a point per line, so a long file is not moved as it grows.
    list.points.reserve(lines.size());
    QString collapsed;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!goingOn(progress, i, lines.size(), list))
            return list;
        QStringView line = lines[i];
        if (blank(line))
            continue;
        if (line.contains(u"  ")) {
            collapsed = frame::CollapseSpaces(line.toString());
            line = collapsed;
        }
        const QList<QStringView> fields = line.split(u' ');
        if (fields.size() < minFields) {
            list.skipped.add(int(i) + 1, lines[i]);
            continue;
        }
        appendPoint(list, i, lines[i], trimmedName(fields[nameField]), fields[nameField + 1], fields[nameField + 2]);
    }
    return list;
}

} // namespace

TextImportSettings TextImportSettings::load(int mode)
{
    TextImportSettings s;
    const QString m = QString::number(mode);
    const QString separator = stored(QStringLiteral("sImT") + m);
    if (!separator.isNull())
        s.TextSeparator = separator.isEmpty() ? QChar(u' ') : separator.front();
    else if (mode != 0)
        s.TextSeparator = u'\t';
    s.TextNamesColumnOn = storedFlag(QStringLiteral("bImTp0") + m, true);
    s.TextTrimLeading = storedFlag(QStringLiteral("bImTp1") + m, true);
    s.TextCollapseSpaces = storedFlag(QStringLiteral("bImTp2") + m, true);
    for (int k = 0; k < 3; ++k) {
        const QString text = stored(QStringLiteral("iImT") + QString::number(k) + m);
        if (!text.isEmpty())
            s.TextColumn[k] = int(frame::roundHalfToEven(frame::LeadingNumber(QStringLiteral("0") + text)));
    }
    return s;
}

void TextImportSettings::save(int mode) const
{
    const QString m = QString::number(mode);
    const auto put = [](const QString& key, const QString& value) {
        platform::SettingsStore::save(frame::ApplicationTitle, Section, key, value);
    };
    const auto flag = [](bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); };
    put(QStringLiteral("sImT") + m, QString(TextSeparator));
    put(QStringLiteral("bImTp0") + m, flag(TextNamesColumnOn));
    put(QStringLiteral("bImTp1") + m, flag(TextTrimLeading));
    put(QStringLiteral("bImTp2") + m, flag(TextCollapseSpaces));
    for (int k = 0; k < 3; ++k)
        put(QStringLiteral("iImT") + QString::number(k) + m, QString::number(TextColumn[k]));
}

ImportPointList readLeicaTob(QByteArrayView bytes, const ImportProgress& progress)
{
    return readStationFile(bytes, 0, 3, progress);
}

ImportPointList read2TA5(QByteArrayView bytes, const ImportProgress& progress)
{
    return readStationFile(bytes, 2, 5, progress);
}

namespace {

bool hasDoubleSpace(QStringView line)
{
    for (qsizetype i = 1; i < line.size(); ++i)
        if (line[i] == u' ' && line[i - 1] == u' ')
            return true;
    return false;
}

} // namespace

ImportPointList readDelimitedText(QByteArrayView bytes, const TextImportSettings& s, const ImportProgress& progress)
{
    ImportPointList list;
    int minFields = 0;
    for (int c : s.TextColumn)
        minFields = std::max(minFields, c);
    const QChar separator = s.TextSeparator;
    const QString text = platform::TextCodec::decodeText(bytes);
    const std::vector<QStringView> lines = platform::TextCodec::splitLineViews(text);
    list.points.reserve(lines.size());
    int taken = 0;
    QString collapsed, spaced;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!goingOn(progress, i, lines.size(), list))
            return list;
        QStringView line = lines[i];
        // Views of the line as long as nothing is rewritten: a large file is read without a
        // copy of every line. Under the space separator a Tab is a space too: files mix them.
        if (separator == u' ' && line.contains(u'\t')) {
            spaced = line.toString().replace(u'\t', u' ');
            line = spaced;
        }
        if (s.TextTrimLeading)
            while (!line.isEmpty() && line.front() == u' ')
                line = line.mid(1);
        if (s.TextCollapseSpaces && hasDoubleSpace(line)) {
            collapsed = frame::CollapseSpaces(line.toString());
            line = collapsed;
        }
        if (blank(line))
            continue;
        // The fields as views, kept without a list made for every line, cut at each separator
        // by a walk of the line's characters.
        QVarLengthArray<QStringView, 16> fields;
        const QChar* const end = line.data() + line.size();
        const QChar* from = line.data();
        for (const QChar* c = from; c != end; ++c)
            if (*c == separator) {
                fields.append(QStringView(from, c - from));
                from = c + 1;
            }
        fields.append(QStringView(from, end - from));
        if (fields.size() < 2 || fields.size() < minFields) {
            list.skipped.add(int(i) + 1, lines[i]);
            continue;
        }
        const auto field = [&fields](int column) {
            const qsizetype i = std::max(column, 1) - 1;
            return i < fields.size() ? fields[i] : QStringView();
        };
        QString name = s.TextNamesColumnOn ? field(s.TextColumn[0]).toString() : QString::number(taken + 1);
        if (name.size() > 1 && name.startsWith(u'"'))
            name.remove(0, 1);
        if (name.size() > 1 && name.endsWith(u'"'))
            name.chop(1);
        // A column not chosen reads as 0, as before.
        const auto coordinate = [&](int column) { return column < 1 ? QStringView(u"0") : field(column); };
        if (appendPoint(list, i, lines[i], trimmedName(name), coordinate(s.TextColumn[1]), coordinate(s.TextColumn[2])))
            ++taken;
    }
    return list;
}

CsvResult readCsv(QByteArrayView bytes, const ImportProgress& progress)
{
    CsvResult r;
    const QString text = platform::TextCodec::decodeText(bytes);
    QChar separator;
    if (text.contains(u'\t'))
        separator = u'\t';
    else if (text.contains(u';'))
        separator = u';';
    else {
        r.refusal = CsvNoSeparatorText;
        return r;
    }
    const std::vector<QStringView> lines = platform::TextCodec::splitLineViews(text);
    r.list.points.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!goingOn(progress, i, lines.size(), r.list))
            return r;
        const QStringView view = lines[i];
        if (blank(view))
            continue;
        const QList<QStringView> fields = view.split(separator);
        if (fields.size() < 2) {
            r.list.skipped.add(int(i) + 1, view);
            continue;
        }
        appendPoint(r.list, i, view, QString(), fields[0], fields[1]);
    }
    return r;
}

} // namespace kvx::coordinate_import
