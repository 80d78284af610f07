#pragma once
// One small wrapper per field kind: it creates the field's value widget, sets it from the
// document's value and writes every user change back into the document, which then raises
// the field's event. Code that writes the document is shown through refresh(). Nothing else
// in the program knows which widget class shows a field.
//
// The wrappers also raise the events only a user causes, through the document's handlers:
// GotFocus and LostFocus of the value control (not when the window merely loses or regains
// the activation, nor when a combo opens its list), KeyDown (a handler that sets the key
// code to 0 consumes the key), MouseUp of the text boxes, Click and Scroll of grids.

#include "document/document.h"

#include <QObject>

class QComboBox;

#include <memory>

class QKeyEvent;
class QWidget;

namespace kvx::editor::pages {

// What the wrapper of a field needs to know of its definition.
struct FieldTraits {
    QString kind;
    int sizeCurrent = 1;
    QString maxLength;      // item 10
    bool highlight = false; // light-yellow background
    double twipsPerPixel = 15;
    bool password = false; // a text box that shows "*" for every character typed
};

class FieldBinding : public QObject {
    Q_OBJECT
public:
    // The wrapper of the field `code`, its widget made as a hidden child of `parent`; nullptr
    // for kinds without a value control of their own ("Надпись", "Расчет" and unknown kinds).
    // The document's kinds decide the widget: its value of the field is what the widget shows.
    static std::unique_ptr<FieldBinding> create(document::Document& doc, int code, const FieldTraits& def,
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
    // Raises GotFocus, LostFocus and KeyDown of `w` through the document.
    void watchFocus(QWidget* w);
    // Raises MouseUp of the widget that receives the mouse (a text box's viewport).
    void watchMouse(QWidget* w);
    bool eventFilter(QObject* watched, QEvent* event) override;

    document::Document& doc_;
    const int code_;
    const document::ControlFamily family_;
    bool updating_ = false; // refresh() is writing into the widget
    QWidget* mouseTarget_ = nullptr;
};

// The key code a field's key-down handler gets: the virtual-key numbers of the keys the
// editor tests (8 Backspace, 9 Tab, 13 Enter, 20 Caps Lock, 27 Escape, 32 Space, 33 ... 40 the
// page and arrow keys, 45 Insert, 46 Delete, 112 ... 123 F1 ... F12, 16 ... 18 the modifier
// keys, 144 Num Lock), 48 ... 57 for the digits and 65 ... 90 for the Latin letters; any other
// key that types a character gives CharacterKey, any other key 0.
inline constexpr int CharacterKey = 229;
int fieldKeyCode(const QKeyEvent& event);
// The shift state of a key or mouse event: 1 Shift, 2 Ctrl, 4 Alt, summed.
int fieldShiftState(Qt::KeyboardModifiers modifiers);
// Whether a key code stands for a key that types a character (space, digits, letters, the
// keys of the number pad and of the punctuation, CharacterKey).
bool isCharacterKeyCode(int keyCode);

// Set by a wrapper while it passes a user's change of its field on to the document, so that a
// handler can tell the user's click or choice from a value set by code.
class UserInput {
public:
    explicit UserInput(int code);
    ~UserInput();
    UserInput(const UserInput&) = delete;
    UserInput& operator=(const UserInput&) = delete;
    // The field the user is changing, -1 when the change comes from code.
    static int code();

private:
    int previous_;
};

// The background of an editable control: the window colour, or light yellow (0xC0FFFF) for
// a highlighted field.
void setFieldBackground(QWidget* w, bool highlight);

// The combo's drop-down list opens at least as wide as its widest item, unelided, within the
// screen, whatever width the combo itself has; an item wider than the screen wraps.
void fitListToItems(QComboBox& combo);

} // namespace kvx::editor::pages
