#pragma once
// What the choice dialogs of the land import share: controls placed in twips, the marking
// buttons over a frame's boxes, the refusal of an OK that would exceed the tab limit.

#include <vector>

class QCheckBox;
class QWidget;

namespace kvx::import_extracts {

// Moves the control to a place given in twips (left, top, width, height).
void placeInTwips(QWidget* w, int left, int top, int width, int height);

// "+" (`all`) ticks every box except those whose caption carries "(ЕЗП)"; "--" unticks all.
void markBoxes(const std::vector<QCheckBox*>& boxes, bool all);

// "Невозможно добавить разделы, ...: 255." with the exclamation icon.
void refuseTabLimit();

} // namespace kvx::import_extracts
