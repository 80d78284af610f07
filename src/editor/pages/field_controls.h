#pragma once
// The controls of one field on a page, made the same way for both editors: the wrapper of its
// value control (field_bindings.h), its caption label, its hint label and the button beside
// it. They are made hidden in the page's container and attached to the document under the
// field's code, as parts 0 to 3 of `Элемент`; each is named after its control array ("Text1",
// "Label2", "Cmd1") and carries its element index in the property "Index", as the elements of
// the arrays do. Which kinds have which value control and which have a button is the
// document's (its FieldKindSet); what the caller decides per field is in FieldControlOptions.
//
//     FieldControls c = makeFieldControls(doc, code, fieldOptions, page);
//     c.binding->widget()->show();   // the layout places and shows them

#include "editor/pages/field_bindings.h"
#include "editor/pages/page_layout.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QScrollBar;
class QToolButton;
class QWidget;

namespace kvx::editor::pages {

struct FieldControlOptions {
    FieldTraits traits;    // the value control (kind, lines, maximum length, highlight)
    QString caption;       // the field's caption, as its definition gives it
    QString hint;          // the hint label's text; no hint label when empty
    QString toolTip;       // of the value control and the caption
    bool readOnly = false; // check boxes, combos, dates and grids disabled; the button disabled
                           // except a chooser's ("Выбор"); the hint label disabled
    bool added = true;     // the copy is added; grids show their fixed cells' text grey otherwise
};

struct FieldControls {
    std::unique_ptr<FieldBinding> binding; // nullptr for a kind without a value control
    QLabel* caption = nullptr;             // every field has one; "Надпись" is its own value
    QLabel* hint = nullptr;
    QToolButton* button = nullptr;
};

FieldControls makeFieldControls(document::Document& doc, int code, const FieldControlOptions& fieldOptions,
                                QWidget* parent);

// Gives a field's controls what the page layout decided for its row (page_layout.h): places
// in pixels of their container (`twipsPerPixel`), availability and visibility. `inputWidth`
// is the input column's, which a date may fill to be read.
void applyRowLayout(const FieldControls& controls, const QString& kind, const RowInput& input, const RowLayout& row,
                    double twipsPerPixel, double inputWidth);

// Enter in the field of `code`: the focus to the next field up to the last shown one
// (`lastShown`, renewed by each layout) that is not a separator; when there is none, the page
// scrolls down a row at a time until one shows, and the last shown field takes the focus. A
// control that cannot take the focus (hidden, disabled) leaves it where it is.
void moveToNextField(const document::Document& doc, int code, const std::function<int()>& lastShown,
                     QScrollBar& pageScroll);

// The text of a field's caption label: empty for "Исправить" and "ТекстН", whose value
// control is never shown, else the caption.
QString fieldLabelCaption(const QString& kind, const QString& caption);
// The caption of a field's button: "Заполнить" for a record, "Выбрать..." for a chooser, else
// the kind followed by "..." ("Обзор...").
QString fieldButtonCaption(const QString& kind);

} // namespace kvx::editor::pages
