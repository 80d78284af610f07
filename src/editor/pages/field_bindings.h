#pragma once
// One small wrapper per field kind: it creates the field's value widget, sets it from the
// document's value and writes every user change back into the document, which then raises
// the field's event. Code that writes the document is shown through refresh(). Nothing else
// in the program knows which widget class shows a field.
//
// The wrappers also raise the events only a user causes, through the document's handlers:
// GotFocus and LostFocus of the value control, and Click of grids.

#include "document/document.h"

#include <QObject>

#include <memory>

class QWidget;

namespace kvx::editor::pages {

// What the wrapper of a field needs to know of its definition.
struct FieldSpec {
    QString kind;
    int sizeCurrent = 1;
    QString maxLength;      // item 10
    bool highlight = false; // light-yellow background
    double twipsPerPixel = 15;
};

class FieldBinding : public QObject {
    Q_OBJECT
public:
    // The wrapper of the field `code`, its widget made as a hidden child of `parent`; nullptr
    // for kinds without a value control of their own ("Надпись", "Расчет" and unknown kinds).
    static std::unique_ptr<FieldBinding> create(document::Document& doc, int code, const FieldSpec& spec,
                                                QWidget* parent);

    ~FieldBinding() override;

    int code() const { return code_; }
    document::ControlFamily family() const { return family_; }
    virtual QWidget* widget() const = 0;
    // Shows the document's value.
    virtual void refresh() = 0;
    // Text boxes and combos: shown but not editable ("Locked").
    virtual void setLocked(bool /*locked*/) {}
    // Grids: the fixed cells' text in the shadow colour.
    virtual void setFixedTextGrey(bool /*grey*/) {}

protected:
    FieldBinding(document::Document& doc, int code, document::ControlFamily family);
    document::ElementHandle handle() const { return doc_.Элемент(code_, 0); }
    // Raises GotFocus and LostFocus of `w` through the document.
    void watchFocus(QWidget* w);
    bool eventFilter(QObject* watched, QEvent* event) override;

    document::Document& doc_;
    const int code_;
    const document::ControlFamily family_;
    bool updating_ = false;  // refresh() is writing into the widget
};

// The background of an editable control: the window colour, or light yellow (0xC0FFFF) for
// a highlighted field.
void setFieldBackground(QWidget* w, bool highlight);

} // namespace kvx::editor::pages
