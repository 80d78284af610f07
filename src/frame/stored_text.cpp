#include "frame/stored_text.h"

#include "platform/files.h"

#include <cstddef>

namespace kvx::frame {
namespace {

const QString LineBreakMarker = QStringLiteral("<ENTER>");
const QString CrLf = QStringLiteral("\r\n");

} // namespace

namespace {

// The first of `specials` in `text` from `from` on; the size of `text` when none is there.
template <std::size_t N>
qsizetype nextOf(QStringView text, qsizetype from, const char16_t (&specials)[N])
{
    const char16_t* const begin = text.utf16();
    for (const char16_t* c = begin + from; c != begin + text.size(); ++c)
        for (std::size_t k = 0; k + 1 < N; ++k)
            if (*c == specials[k])
                return c - begin;
    return text.size();
}

} // namespace

QString EncodeStoredText(const QString& value)
{
    // Most values hold no line break and no quote: they are stored as they are.
    qsizetype i = nextOf(value, 0, u"\r\n\"");
    if (i == value.size())
        return value;
    QString out;
    out.reserve(value.size() + 8);
    out.append(QStringView(value).first(i));
    while (i < value.size()) {
        const QChar c = value.at(i);
        if (c == u'\r') {
            if (i + 1 < value.size() && value.at(i + 1) == u'\n')
                ++i;
            out += LineBreakMarker;
        } else if (c == u'\n') {
            out += LineBreakMarker;
        } else {
            out += QLatin1String("\"\"");
        }
        const qsizetype next = nextOf(value, i + 1, u"\r\n\"");
        out.append(QStringView(value).sliced(i + 1, next - i - 1));
        i = next;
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

QString DecodeStoredText(QStringView text)
{
    // Both steps in one pass: neither the marker nor CR LF holds a quote, so the pairs of
    // quotes are the same before and after the first step.
    qsizetype i = nextOf(text, 0, u"<\"");
    if (i == text.size())
        return text.toString();
    QString out;
    out.reserve(text.size());
    out.append(text.first(i));
    while (i < text.size()) {
        qsizetype from = i + 1;
        if (text[i] == u'<' && text.sliced(i).startsWith(LineBreakMarker)) {
            out += CrLf;
            from = i + LineBreakMarker.size();
        } else if (text[i] == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
            out += u'"';
            from = i + 2;
        } else {
            out += text[i];
        }
        i = nextOf(text, from, u"<\"");
        out.append(text.sliced(from, i - from));
    }
    return out;
}

QString DecodeStoredText(const QString& text)
{
    return DecodeStoredText(QStringView(text));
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
        ++i; // the opening quote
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
                current = QStringView(data + i, j - i); // the only run of a field without a doubled quote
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
    openAtEnd_ = openAtEnd;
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
