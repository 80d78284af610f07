#pragma once
// The style boxes of the import dialogs ("Импорт сведений", "Копирование координат"): a
// point symbol, a point colour, a line style and a line colour picker with the pictures of
// their vocabularies, and the rule of their last items: "палитра..." asks for a colour,
// "другая..." for a line width, which the cell editors' prompt shares.

#include "drawing/coordinate_copy.h"

#include <QObject>
#include <QString>

#include <array>

class QComboBox;
class QWidget;

namespace kvx::coordinate_import {

// Selects the first item whose text is exactly `text` (case and spaces count), else the
// first item.
void ВыбратьСтроку(QComboBox& box, const QString& text);

// The four boxes of one frame, in the order point symbol, point colour, line style, line colour.
class StyleBoxes : public QObject {
    Q_OBJECT
public:
    // The boxes are named ICm1_<first> to ICm1_<first + 3>.
    StyleBoxes(QWidget* parent, int first);

    std::array<QComboBox*, 4> boxes{};

    // Fills the boxes with their vocabularies.
    void fill();
    // Selects the four texts of a style.
    void select(const drawing::ImportedGeometryStyle& style);
    void select(const QString& symbol, const QString& pointColour, const QString& lineStyle, const QString& lineColour);
    // The four texts the boxes show into a style (its flags kept).
    void storeInto(drawing::ImportedGeometryStyle& style) const;
    void setEnabled(bool on);

    // ICm1_GotFocus and ICm1_Click of box j (0 ... 3).
    void GotFocus(int j);
    void Click(int j);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void remember(int j);
    std::array<QString, 4> lastText_;
    std::array<int, 4> lastItem_{};
    bool inClick_ = false;
};

// The line width the width prompt proposes, shared with the cell editors.
QString& sharedLineWidthText();

} // namespace kvx::coordinate_import
