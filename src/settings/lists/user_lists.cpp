/*
 * Turns the bytes of the user's list files into entries, captions and items, and makes the bytes
 * to write back. Nothing here touches the disk: the caller passes in the old bytes and stores what
 * is returned. No value from engineerFileWith() or searchHistoryAddition() means there is nothing
 * to write. Engineer lines are compared in cleaned form, history lines byte for byte.
 */
#include "settings/lists/user_lists.h"

#include "frame/list_files.h"
#include "frame/stored_text.h"
#include "frame/text_normalisation.h"
#include "platform/text_codec.h"

namespace kvx::settings {
namespace {

using platform::TextCodec;

const QString CrLf = QStringLiteral("\r\n");
const QString LineBreakMark = QStringLiteral("<ENTER>");

// Every form of line break, so that a value typed on any system stays on its line (the
// line-break half of EncodeStoredText: this file doubles no quotes).
QString markLineBreaks(QString text)
{
    // The pair goes first; otherwise one CR LF would become two marks.
    text.replace(CrLf, LineBreakMark);
    text.replace(u'\r', LineBreakMark);
    text.replace(u'\n', LineBreakMark);
    return text;
}

// A line of the engineer file as the reader compares it.
QString cleanEngineerLine(const QString& line)
{
    return frame::CleanCellText(line, false);
}

} // namespace

// Fields A, B, C and 7 give "A B C (7)"; with "-" or nothing as the fourth, the parentheses are
// left out. An empty third field leaves a trailing space, which the trim removes.
QString engineerCaption(const QString& entry)
{
    const QStringList f = entry.split(u'\t');
    if (f.size() < 2)
        return {};
    QString caption = f[0] + u' ' + f[1];
    if (f.size() >= 3)
        caption = frame::trimSpaces(caption + u' ' + f[2]);
    if (f.size() >= 4 && !f[3].isEmpty() && f[3] != u"-")
        caption += QStringLiteral(" (") + f[3] + u')';
    return caption;
}

EngineerList engineerListOf(QByteArrayView bytes)
{
    EngineerList out;
    for (const QString& line : TextCodec::decodeLines(bytes)) {
        const QString entry = frame::DecodeStoredField(cleanEngineerLine(line));
        if (frame::CleanCellText(entry, false).remove(u'\t').remove(CrLf).isEmpty())
            continue;
        QString caption = engineerCaption(entry);
        if (caption.isEmpty())
            continue;
        // Both lists grow together, so an index means the same engineer in each.
        out.captions.append(std::move(caption));
        out.entries.append(entry);
    }
    return out;
}

QString engineerLine(const QStringList& values)
{
    QStringList trimmed;
    trimmed.reserve(values.size());
    for (const QString& v : values)
        trimmed.append(frame::trimSpaces(v));
    const QString line = frame::CleanCellText(trimmed.join(u'\t'), false);
    if (QString(line).remove(u'\t').isEmpty())
        return {};
    return markLineBreaks(line);
}

std::optional<QByteArray> engineerFileWith(QByteArrayView old, const QString& line)
{
    const QByteArray encoded = TextCodec::encode(line);
    // Encoding and decoding again gives the text as the file would return it, so a character lost
    // in the code page does not make a stored engineer look new.
    const QString stored = cleanEngineerLine(TextCodec::decode(encoded));
    if (stored.isEmpty())
        return std::nullopt;
    for (QByteArrayView oldLine : TextCodec::splitByteLines(old))
        if (cleanEngineerLine(TextCodec::decode(oldLine)) == stored)
            return std::nullopt;
    QByteArray out = encoded;
    if (!old.isEmpty())
        out.append("\r\n").append(old);
    return out;
}

QStringList searchHistoryOf(QByteArrayView bytes)
{
    QStringList out;
    for (const QString& line : TextCodec::decodeLines(bytes)) {
        QString t = frame::CleanCellText(line, true);
        if (!t.isEmpty())
            out.append(std::move(t));
    }
    return out;
}

std::optional<QByteArray> searchHistoryAddition(QByteArrayView old, const QString& text)
{
    const QByteArray stored = TextCodec::encode(text);
    // Whole lines only: a text that is part of a stored line is still new.
    for (QByteArrayView line : TextCodec::splitByteLines(old))
        if (line == stored)
            return std::nullopt;
    QByteArray add = stored + "\r\n";
    // With old bytes "a" and text "b" the addition is CR LF, b, CR LF; without the first break the
    // two would join as "ab".
    if (!old.isEmpty() && !old.endsWith('\n') && !old.endsWith('\r'))
        add.prepend("\r\n");
    return add;
}

std::optional<PickListLine> cutPickListLine(const QString& line)
{
    // Each cut moves `rest` past the field taken, so the order section, field, item is fixed.
    QStringView rest(line);
    std::optional<QString> section = frame::takeLeadingField(rest);
    if (!section)
        return std::nullopt;
    std::optional<QString> field = frame::takeLeadingField(rest);
    if (!field)
        return std::nullopt;
    std::optional<QString> item = frame::lastField(rest);
    if (!item)
        return std::nullopt;
    return PickListLine{*section, *field, *item};
}

} // namespace kvx::settings
