/*
 * Shared helpers for the choice dialogs: twip geometry goes through the frame's pixel conversion,
 * and bulk ticking is decided from each box's caption.
 */
#include "import/extracts/widgets/choice_boxes.h"

#include "frame/names.h"
#include "frame/widgets/window_placement.h"
#include "platform/prompts.h"

#include <QCheckBox>

namespace kvx::import_extracts {

void placeInTwips(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(frame::twipsToPixelsX(left), frame::twipsToPixelsY(top), frame::twipsToPixelsX(width),
                   frame::twipsToPixelsY(height));
}

void markBoxes(const std::vector<QCheckBox*>& boxes, bool all)
{
    // With `all` false every box ends unticked whatever its caption. QCheckBox::setChecked emits
    // toggled but not clicked, so slots on clicked do not run here.
    for (QCheckBox* box : boxes)
        box->setChecked(all && !box->text().contains(QStringLiteral("(ЕЗП)")));
}

void refuseTabLimit()
{
    platform::prompts().message(
        QStringLiteral(
            "Невозможно добавить разделы, т.к. это превысит максимально допустимое количество разделов: 255."),
        platform::MessageIcon::Warning, platform::MessageButtons::Ok, platform::Answer::Ok, frame::ApplicationTitle);
}

} // namespace kvx::import_extracts
