#pragma once
// The window with the outcome of a signature check.

#include "signing/signature_check.h"

#include <QDialog>

namespace kvx::signing::widgets {

class SignatureCheckWindow : public QDialog {
public:
    explicit SignatureCheckWindow(const SignatureReport& report, QWidget* parent = nullptr);
};

// Shows the outcome in a window of its own, which closes itself; the window shown last.
SignatureCheckWindow* showSignatureCheck(const SignatureReport& report);

} // namespace kvx::signing::widgets
