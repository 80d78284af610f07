// Random bytes as each of the user's three list files the main editor reads: the engineer
// list, the classifier picker's search history and a field pick-list file. What each reader
// gives is bounded by the lines it was given; what the program writes back reads back as
// written, and the old bytes stay in their place.
#include "frame/list_files.h"
#include "frame/text_normalisation.h"
#include "fuzz_check.h"
#include "platform/text_codec.h"
#include "settings/lists/user_lists.h"

#include <cstdint>

using namespace kvx;
using namespace kvx::settings;
using platform::TextCodec;

namespace {

const QString CrLf = QStringLiteral("\r\n");

qsizetype lineCount(QByteArrayView bytes)
{
    return qsizetype(TextCodec::splitByteLines(bytes).size());
}

// No CR or LF but in CR LF pairs, as a line break read back from "<ENTER>".
bool onlyCrLfBreaks(const QString& text)
{
    const QString rest = QString(text).remove(CrLf);
    return !rest.contains(u'\r') && !rest.contains(u'\n');
}

bool asStored(const QString& entry)
{
    for (const QString& v : entry.split(u'\t'))
        if (frame::trimSpaces(v) != v)
            return false;
    return frame::CleanCellText(entry, false) == entry;
}

EngineerList concatenated(const EngineerList& a, const EngineerList& b)
{
    return {a.entries + b.entries, a.captions + b.captions};
}

void checkEngineerList(QByteArrayView bytes)
{
    const EngineerList list = engineerListOf(bytes);
    CHECK(list.entries.size() == list.captions.size());
    CHECK(list.entries.size() <= lineCount(bytes));
    for (qsizetype i = 0; i < list.entries.size(); ++i) {
        const QString& entry = list.entries[i];
        CHECK(onlyCrLfBreaks(entry));
        CHECK(!list.captions[i].isEmpty());
        CHECK(list.captions[i].size() <= entry.size() + 3);
    }

    // An engineer added goes first and keeps every other entry as it was; added again, nothing.
    QStringList added = list.entries.mid(0, 4);
    added.append(QStringLiteral("Новиков\tНиколай\t\t12\t-"));
    for (const QString& entry : std::as_const(added)) {
        const QString line = engineerLine(entry.split(u'\t'));
        if (line.isEmpty())
            continue;
        CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
        const EngineerList alone = engineerListOf(TextCodec::encode(line));
        // An entry as the writer stores it (values trimmed, the line cleaned) reads back as it was.
        if (asStored(entry))
            CHECK(alone.entries == QStringList{entry});
        const std::optional<QByteArray> written = engineerFileWith(bytes, line);
        if (!written) {
            for (const QString& e : alone.entries)
                CHECK(list.entries.contains(e));
            continue;
        }
        CHECK(written->endsWith(bytes));
        CHECK(engineerListOf(*written) == concatenated(alone, list));
        CHECK(!engineerFileWith(*written, line));
    }
}

void checkSearchHistory(QByteArrayView bytes)
{
    const QStringList history = searchHistoryOf(bytes);
    CHECK(history.size() <= lineCount(bytes));
    for (const QString& t : history)
        CHECK(!t.isEmpty() && t != u"-" && !t.contains(u'\r') && !t.contains(u'\n'));

    // A text appended becomes the last line the history shows, cleaned again (cleaning takes
    // a second pass where U+001E stood between spaces); appended again, nothing.
    QStringList texts = history.mid(0, 4);
    texts.append(QStringLiteral("подгруппа"));
    for (const QString& text : std::as_const(texts)) {
        const std::optional<QByteArray> add = searchHistoryAddition(bytes, text);
        if (!add)
            continue;
        const QByteArray after = bytes.toByteArray() + *add;
        const QString shown = frame::CleanCellText(text, true);
        CHECK(searchHistoryOf(after) == (shown.isEmpty() ? history : history + QStringList{shown}));
        CHECK(!searchHistoryAddition(after, text));
    }
}

void checkPickLists(QByteArrayView bytes)
{
    const frame::ListFileContent file = frame::listFileContent(bytes);
    CHECK(file.lines.size() <= lineCount(bytes));
    if (file.state != frame::ListFileContent::State::Good)
        return;

    // The lines written again under a header read back the same.
    const frame::ListFileContent again =
        frame::listFileContent(TextCodec::encodeLines(QStringList{frame::listFileHeader()} + file.lines));
    CHECK(again.state == frame::ListFileContent::State::Good);
    CHECK(again.lines == file.lines);

    // An item line written again cuts into the same parts, where no key holds the comma that
    // ends a key.
    for (const QString& line : file.lines) {
        const std::optional<PickListLine> cut = cutPickListLine(line);
        if (!cut)
            continue;
        CHECK(cut->section.size() + cut->field.size() + cut->item.size() <= line.size());
        if (cut->section.contains(u',') || cut->field.contains(u','))
            continue;
        CHECK(cutPickListLine(frame::listFileLine({cut->section, cut->field}, cut->item)) == cut);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkEngineerList(bytes);
    checkSearchHistory(bytes);
    checkPickLists(bytes);
    return 0;
}
