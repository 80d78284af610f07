// The grid view shows a cell's picture where its alignment puts it, and its colours.

#include "document/flex_grid.h"
#include "editor/pages/field_bindings.h"
#include "editor/pages/flex_grid_model.h"
#include "editor/pages/style_cell_delegate.h"
#include "frame/style_pictures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <gtest/gtest.h>

using namespace kvx;
using editor::pages::FlexGridModel;
using editor::pages::StyleCellDelegate;

// Cells are read through the model's roles, as a view would read them. The grid's picture pair is
// the list number and then the index in that list, so {2, 1} must give the same image as picture 1
// of LineStyles. A cell without a picture and a cell naming a list that does not exist both answer
// the decoration role with an invalid value.
TEST(StyleCellView, TheModelGivesThePictureAndTheColours)
{
    document::FlexGrid g(3, 3);
    g.setTextMatrix(1, 1, QStringLiteral("сплошная"));
    g.setPicture(1, 1, {2, 1});
    g.setPictureAlignment(1, 1, document::PictureAlignRightCentre);
    g.setBackColor(1, 2, 255);
    g.setPicture(2, 2, {7, 1}); // no such list
    FlexGridModel m(g);
    const QPixmap pm = m.data(m.index(1, 1), Qt::DecorationRole).value<QPixmap>();
    // Comparing images also compares their pixel formats, and the trip through a pixmap may change
    // the format, so the source image is converted to the pixmap's format first.
    EXPECT_EQ(pm.toImage(),
              frame::StyleImage(frame::StyleImageList::LineStyles, 1).convertToFormat(pm.toImage().format()));
    EXPECT_EQ(m.data(m.index(1, 1), editor::pages::PictureAlignmentRole).toInt(), 7);
    EXPECT_FALSE(m.data(m.index(1, 2), Qt::DecorationRole).isValid());
    EXPECT_FALSE(m.data(m.index(2, 2), Qt::DecorationRole).isValid());
    // Grid colours are plain numbers with red in the lowest byte: 255 is 0x0000FF and comes out as
    // pure red.
    EXPECT_EQ(m.data(m.index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));

    // A picture set later reaches the view.
    int changed = 0;
    QObject::connect(&m, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    g.setPicture(2, 1, {1, 3});
    EXPECT_GT(changed, 0);
    EXPECT_TRUE(m.data(m.index(2, 1), Qt::DecorationRole).isValid());
}

// Positions are first computed, then painted. For a 24 by 12 picture in a 100 by 30 cell at (10,
// 20), right is 10 + 100 − 24 = 86, the horizontal centre 10 + 76 / 2 = 48, the vertical centre 20
// + 18 / 2 = 29 and the bottom 20 + 30 − 12 = 38.
TEST(StyleCellView, ThePictureStandsWhereItsAlignmentSays)
{
    const QRect cell(10, 20, 100, 30);
    const QSize p(24, 12);
    EXPECT_EQ(StyleCellDelegate::pictureRect(cell, p, 7), QRect(86, 29, 24, 12)); // right, centred
    EXPECT_EQ(StyleCellDelegate::pictureRect(cell, p, 0), QRect(10, 20, 24, 12)); // left, top
    EXPECT_EQ(StyleCellDelegate::pictureRect(cell, p, 4), QRect(48, 29, 24, 12)); // centre
    EXPECT_EQ(StyleCellDelegate::pictureRect(cell, p, 8), QRect(86, 38, 24, 12)); // right, bottom
    // A picture larger than its cell starts at the cell's corner: plain right alignment would give
    // 0 + 10 − 24 = −14 and push its left part out of the cell.
    EXPECT_EQ(StyleCellDelegate::pictureRect(QRect(0, 0, 10, 5), p, 7).topLeft(), QPoint(0, 0));

    // Painted: the picture's black line at the right end of the cell, none at its left.
    document::FlexGrid g(2, 2);
    g.setPicture(1, 1, {2, 1});
    g.setPictureAlignment(1, 1, 7);
    FlexGridModel m(g);
    QTableView view;
    view.setModel(&m);
    StyleCellDelegate d;
    QImage img(120, 30, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    QStyleOptionViewItem opt;
    // No view does the painting here, so the option takes its palette, font and state from one.
    // The rectangle has to be set afterwards, because initFrom fills it with the widget's own.
    opt.initFrom(&view);
    opt.rect = QRect(0, 0, 120, 30);
    opt.widget = &view;
    d.paint(&painter, opt, m.index(1, 1));
    painter.end();
    // Searches columns x0 up to, but not including, x1 over the full height. A grey below 64
    // counts as dark, so the white ground does not.
    const auto darkIn = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < img.height(); ++y)
                if (qGray(img.pixel(x, y)) < 64)
                    return true;
        return false;
    };
    EXPECT_TRUE(darkIn(95, 119));
    EXPECT_FALSE(darkIn(0, 60));
}

// A table filled with redraw off is shown once, whole, when redraw comes back on.
TEST(StyleCellView, CellsWrittenWithRedrawOffAreShownOnce)
{
    document::FlexGrid g(4, 3);
    FlexGridModel m(g);
    std::vector<std::pair<QModelIndex, QModelIndex>> changes;
    QObject::connect(&m, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& a, const QModelIndex& b) { changes.emplace_back(a, b); });
    g.setRedraw(false);
    for (int r = 1; r < 4; ++r)
        g.setTextMatrix(r, 1, QStringLiteral("н%1").arg(r));
    g.setBackColor(2, 2, 255);
    EXPECT_TRUE(changes.empty());
    g.setRedraw(true);
    // Fatal, because the next lines read the first entry. The one signal spans the table from
    // corner to corner, although the writes touched just column 1 and the cell (2, 2).
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, m.index(0, 0));
    EXPECT_EQ(changes[0].second, m.index(3, 2));
    EXPECT_EQ(m.data(m.index(3, 1), Qt::DisplayRole).toString(), QStringLiteral("н3"));
}

// A combo narrower than its items opens a list that shows each item whole, kept on the screen
// also when the combo stands at its right edge.
TEST(StyleCellView, AListIsAsWideAsItsWidestItem)
{
    const QStringList items = {QStringLiteral("Российское юридическое лицо"),
                               QStringLiteral("Орган государственной власти, орган местного самоуправления")};
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    for (const int left : {0, screen.right() - 60}) {
        QWidget window;
        window.setGeometry(screen);
        // The combo is a child of the window and yet a local variable. Declared after the window,
        // it is destroyed first and leaves its parent, so the window does not delete it a second
        // time.
        QComboBox combo(&window);
        combo.addItems(items);
        combo.setGeometry(left, 10, 60, 24);
        editor::pages::fitListToItems(combo);
        window.show();
        combo.showPopup();
        // The popup gets its final size and place while events are handled, so it is measured
        // after this call.
        QApplication::processEvents();
        QAbstractItemView* list = combo.view();
        const QWidget* popup = list->window();
        // The viewport is measured, not the list, since a frame or scroll bar takes width away
        // from the text.
        for (const QString& item : items)
            EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(item)) << item.toStdString();
        EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
        EXPECT_TRUE(screen.contains(popup->geometry())) << left;
        combo.hidePopup();
    }
}

// A classifier's name wider than the screen wraps at the list's edge and shows whole there.
TEST(StyleCellView, AnItemWiderThanTheScreenWrapsInTheList)
{
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    QString name = QStringLiteral("Запрос о предоставлении сведений");
    // The name grows until it is at least two screens wide, so a list that fits the screen cannot
    // show it in one line.
    while (QFontMetrics(QApplication::font()).horizontalAdvance(name) < 2 * screen.width())
        name += QStringLiteral(", внесённых в государственный кадастр недвижимости");
    QWidget window;
    window.setGeometry(screen);
    QComboBox combo(&window);
    combo.addItems({QStringLiteral("Паспорт"), name});
    combo.setGeometry(10, 10, 200, 24);
    editor::pages::fitListToItems(combo);
    window.show();
    combo.showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = combo.view();
    const QModelIndex shortItem = list->model()->index(0, 0);
    const QModelIndex longItem = list->model()->index(1, 0);
    EXPECT_LE(list->sizeHintForIndex(longItem).width(), list->viewport()->width());
    // Two lines of less than a screen's width cannot hold a text two screens wide, so the long row
    // needs at least three lines.
    EXPECT_GE(list->visualRect(longItem).height(), 3 * list->visualRect(shortItem).height());
    EXPECT_GE(list->visualRect(longItem).height(), list->sizeHintForIndex(longItem).height());
    combo.hidePopup();
}
