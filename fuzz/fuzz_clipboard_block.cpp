// Clipboard texts pasted into tables of random size and selection: nothing crashes, the caption
// row and the row numbers are never written, a declined paste changes nothing; and cells of
// any text copied as a block and pasted back over the same area give the same cells.
//
// Input: byte 0 the mode (even: paste the text, odd: copy and paste back), bytes 1 and 2 the
// data rows and columns, bytes 3 to 6 the selection's corners, byte 7 the answers to the
// questions (two bits each: Да, Нет, Отмена); the rest is UTF-8, the clipboard text, or the
// cell texts separated by NUL bytes.
#include "definitions/definition_store.h"
#include "document/document.h"
#include "document/grid_paste.h"
#include "document/grid_utilities.h"
#include "platform/scripted_prompts.h"

#include <QList>
#include <QStringList>

#include "fuzz_check.h"

#include <cstdint>

using namespace kvx;
using platform::Answer;

namespace {

constexpr size_t Header = 8;

struct State {
    definitions::DefinitionStore defs;
    std::unique_ptr<document::Document> doc;
    platform::ScriptedPrompts* prompts = new platform::ScriptedPrompts;

    State()
    {
        doc = std::make_unique<document::Document>(defs);
        prompts->onUnexpected = [](const QString&) {};
        platform::installPrompts(std::unique_ptr<platform::Prompts>(prompts));
    }
};

State& state()
{
    static State s;
    return s;
}

// The style columns come first, so that their painting runs too.
void setUp(document::FlexGrid& g, int rows, int cols)
{
    g.setRows(rows + 1);
    g.setCols(cols + 1);
    const QStringList captions = {QStringLiteral("Цвет точки"), QStringLiteral("Тип линии"),
                                  QStringLiteral("Тип точки")};
    for (int c = 1; c <= cols; ++c)
        g.setTextMatrix(0, c, c <= captions.size() ? captions[c - 1] : QStringLiteral("Графа %1").arg(c));
    for (int r = 1; r <= rows; ++r) {
        g.setTextMatrix(r, 0, QString::number(r));
        for (int c = 1; c <= cols; ++c)
            g.setTextMatrix(r, c, QStringLiteral("."));
    }
}

QList<QStringList> cellsOf(const document::FlexGrid& g)
{
    QList<QStringList> out;
    for (int r = 0; r < g.rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g.cols(); ++c)
            row.append(g.textMatrix(r, c));
        out.append(row);
    }
    return out;
}

void checkFixedCells(const document::FlexGrid& g, const QList<QStringList>& before)
{
    for (int c = 0; c < g.cols(); ++c)
        CHECK(g.textMatrix(0, c) == before[0][c]);
    for (int r = 1; r < g.rows(); ++r)
        CHECK(g.textMatrix(r, 0) == QString::number(r));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < Header)
        return 0;
    State& s = state();
    const int rows = 1 + data[1] % 12;
    const int cols = 1 + data[2] % 10;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + Header), qsizetype(size - Header));
    s.prompts->clear();
    for (int k = 0; k < 4; ++k) {
        static constexpr Answer answers[] = {Answer::Yes, Answer::No, Answer::Cancel, Answer::Yes};
        s.prompts->answer(answers[(data[7] >> (2 * k)) & 3]);
    }

    if (data[0] % 2 == 0) {
        document::FlexGrid g;
        setUp(g, rows, cols);
        document::SetGridSelection(g, data[3] % (rows + 1), data[4] % (cols + 1), data[5] % (rows + 1),
                                   data[6] % (cols + 1));
        const QList<QStringList> before = cellsOf(g);
        const bool pasted = document::PasteIntoGrid(g, text, *s.doc);
        checkFixedCells(g, before);
        CHECK(g.redraw());
        if (!pasted)
            CHECK(cellsOf(g) == before);
        else
            CHECK(g.rows() >= rows + 1 && g.cols() == cols + 1);
        return 0;
    }

    // Any cell texts, NUL between them, row by row.
    document::FlexGrid source;
    setUp(source, rows, cols);
    const QStringList texts = text.split(QChar(0));
    for (int i = 0; i < texts.size() && i < rows * cols; ++i)
        source.setTextMatrix(1 + i / cols, 1 + i % cols, texts[i]);
    int r1 = 1 + data[3] % rows, r2 = 1 + data[5] % rows, c1 = 1 + data[4] % cols, c2 = 1 + data[6] % cols;
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    const QString copied = document::gridBlockText(source, {r1, c1, r2, c2});
    const document::PasteBlock block = document::pasteBlock(copied);
    CHECK(block.rows() == r2 - r1 + 1 && block.cols == c2 - c1 + 1);

    document::FlexGrid target;
    setUp(target, rows, cols);
    document::SetGridSelection(target, r1, c1, r2, c2);
    s.prompts->clear();
    s.prompts->answer(Answer::Yes);
    CHECK(document::PasteIntoGrid(target, copied, *s.doc));
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            const bool inside = r >= r1 && r <= r2 && c >= c1 && c <= c2;
            CHECK(target.textMatrix(r, c) == (inside ? source.textMatrix(r, c) : QStringLiteral(".")));
        }
    CHECK(target.rows() == rows + 1);
    return 0;
}
