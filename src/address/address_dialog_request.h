#pragma once
// What an opener hands the address dialog and what it gets back. The dialog is opened with a
// request and closes with a result after OK, or with none after Cancel, Esc or its close box.

#include <QString>

#include <functional>
#include <optional>

namespace kvx::address {

struct AddressDialogRequest {
    // 0 to 6; a value outside 1 to 6 acts as 0.
    int mode = 0;
    // Mode 0: an address field list; modes 1 to 6: a stored fragment; empty for a new address.
    QString input;
    // The caption of the window that opens the dialog.
    QString ownerCaption;
    // Set by the main editor's mode-0 openers, which let the dialog write the field list
    // itself; the nested-record editor leaves it clear and gets the old Location form.
    bool fromMainWindow = false;
    // Mode 0 from the main window: writes the accepted field list and the text (as the dialog
    // composed it) into the opener's fields. "" when written, else the reason, which the
    // dialog shows while it stays open.
    std::function<QString(const QString& fieldList, const QString& text)> writeFields;
};

struct AddressDialogResult {
    QString xml;  // the fragment of the mode, or the field list in mode 0 from the main window
    QString text; // the one-line text, ending in ", " when not empty
};

using AddressDialog = std::function<std::optional<AddressDialogResult>(const AddressDialogRequest&)>;

// The one-line text as a field shows it: trimmed, one trailing "," dropped.
QString AddressFieldText(const QString& resultText);

// What an opener's writer answers when a field it should fill is not there.
inline const QString AddressNotWritten =
    QStringLiteral("Адрес не записан: поле, в которое его нужно записать, не найдено.");

} // namespace kvx::address
