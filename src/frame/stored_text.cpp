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

QString DecodeStoredField(QStringView field)
{
    return field.contains(u'<') ? DecodeStoredField(field.toString()) : field.toString();
}

QString DecodeStoredText(const QString& text)
{
    return DecodeStoredField(text).replace(QLatin1String("\"\""), QLatin1String("\""));
}

void QuotedFields::split(QStringView line)
{
    fields_.clear();
    held_.clear();
    const QChar* const data = line.data();
    const qsizetype n = line.size();
    qsizetype i = 0;
    QStringView current;
    bool openAtEnd = false;
    while (i < n) {
        // Outside a field everything up to the next quote is dropped.
        while (i < n && data[i] != u'"')
            ++i;
        if (i >= n)
            break;
        ++i;  // the opening quote
        // A field is a view of the line until a doubled quote makes it a copy.
        QString* copy = nullptr;
        current = QStringView();
        bool closed = false;
        while (i < n) {
            // A run without quotes is taken whole.
            qsizetype j = i;
            while (j < n && data[j] != u'"')
                ++j;
            const bool doubled = j + 1 < n && data[j + 1] == u'"';
            if (copy) {
                copy->append(data + i, j - i);
            } else if (doubled) {
                copy = &held_.emplace_back();
                copy->append(current);
                copy->append(data + i, j - i);
            } else if (j > i) {
                current = QStringView(data + i, j - i);  // the only run of a field without a doubled quote
            }
            if (j >= n) {
                i = j;
                break;
            }
            if (doubled) {
                *copy += u'"';
                i = j + 2;
            } else {
                i = j + 1;
                closed = true;
                break;
            }
        }
        if (copy)
            current = *copy;
        if (closed)
            fields_.push_back(current);
        else
            openAtEnd = true;
    }
    // A field open at the end of the line ends there; an empty one adds nothing.
    if (openAtEnd && !current.isEmpty())
        fields_.push_back(current);
    // The one field of the line «""» has always been read as two.
    if (fields_.size() == 1 && fields_.front().isEmpty())
        fields_.push_back(QStringView());
}

QStringList QuotedFields::toStringList() const
{
    QStringList out;
    out.reserve(size());
    for (QStringView f : fields_)
        out.append(f.toString());
    return out;
}

QStringList SplitQuotedStrings(const QString& line)
{
    QuotedFields fields;
    fields.split(line);
    return fields.toStringList();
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
