#pragma once
// The style pickers: image combos offering a vocabulary (frame/style_vocabularies.h) with the
// pictures of its items. Every window with style pickers fills its own with these.

class QComboBox;

namespace kvx::frame {

// Each appends the items of its vocabulary in order, the combo not cleared first (a second
// call offers every item twice). An item shows its picture at StylePictureWidth x
// StylePictureHeight and carries the picture's number as its data; "нет" and the last item
// ("палитра...", "другая...", "радиус...") have no picture (a blank keeps the texts in line)
// and the number 0. The list opens as wide as its widest item. The pickers' handlers know the
// last item by its position.
void FillColorCombo(QComboBox& combo);
void FillLineStyleCombo(QComboBox& combo);
void FillPointSymbolCombo(QComboBox& combo);

// A combo's list opens at least as wide as its widest item, however narrow the combo.
void FitListToItems(QComboBox& combo);

} // namespace kvx::frame
