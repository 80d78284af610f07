#include "frame/stored_text.h"

#include "platform/files.h"

namespace kvx::frame {
namespace {

const QString LineBreakMarker = QStringLiteral("<ENTER>");
const QString CrLf = QStringLiteral("\r\n");

} // namespace

QString EncodeStoredText(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\r') {
            if (i + 1 < value.size() && value.at(i + 1) == u'\n')
                ++i;
            out += LineBreakMarker;
        } else if (c == u'\n') {
            out += LineBreakMarker;
        } else if (c == u'"') {
            out += QLatin1String("\"\"");
        } else {
            out += c;
        }
    }
    return out;
}

QString DecodeStoredField(const QString& field)
{
    QString out = field;
    return out.replace(LineBreakMarker, CrLf);
}

QString DecodeStoredText(const QString& text)
{
    return DecodeStoredField(text).replace(QLatin1String("\"\""), QLatin1String("\""));
}

QStringList SplitQuotedStrings(const QString& line)
{
    QStringList fields;
    QString current;
    bool inside = false;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line.at(i);
        if (!inside) {
            if (c == u'"') {
                inside = true;
                current.clear();
            }
            continue;
        }
        if (c == u'"') {
            if (i + 1 < n && line.at(i + 1) == u'"') {
                current += u'"';
                ++i;
            } else {
                fields.append(current);
                inside = false;
            }
        } else {
            current += c;
        }
    }
    // A field open at the end of the line ends there; an empty one adds nothing.
    if (inside && !current.isEmpty())
        fields.append(current);
    // The one field of the line «""» has always been read as two.
    if (fields.size() == 1 && fields.first().isEmpty())
        fields.append(QString());
    return fields;
}

QString StoredTextLine(const QStringList& values)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += u',';
        line += u'"' + EncodeStoredText(values.at(i)) + u'"';
    }
    return line;
}

QStringList StoredTextFields(const QString& line)
{
    QStringList fields = SplitQuotedStrings(line);
    for (QString& f : fields)
        f = DecodeStoredField(f);
    return fields;
}

std::optional<QStringList> ReadStoredTextLines(const QString& path)
{
    auto lines = platform::Files().readTextLines(path);
    if (lines)
        lines->removeIf([](const QString& l) { return l.isEmpty(); });
    return lines;
}

} // namespace kvx::frame
