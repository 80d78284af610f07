#pragma once
// A read-only box of one line for a value the program shows (a path, a file name): a value
// longer than the box is shown with its middle left out ("…"), whole in its tool tip and
// while the box has the focus, where it can be read on and copied.

#include <QLineEdit>

namespace kvx::frame {

// The width a line edit draws its text in: its frame and text margins taken off.
int lineEditTextWidth(const QLineEdit& edit);

class ElidedField : public QLineEdit {
    Q_OBJECT
public:
    explicit ElidedField(QWidget* parent = nullptr);

    // The value shown; text() is what the box shows of it now.
    void setValue(const QString& value);
    const QString& value() const { return value_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showValue();

    QString value_;
};

} // namespace kvx::frame
