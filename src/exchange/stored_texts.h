#pragma once
// Short texts kept in the settings store (the portal password) and the exchange register's
// file, encrypted under the user's own random key (platform Crypto: AES-256-GCM with a version
// byte, the purpose of the text authenticated with it). No password is built into the
// program. Texts and registers written by the Windows program cannot be read here: their
// format and passwords are that program's.

#include <QByteArray>
#include <QString>

namespace kvx::exchange {

// The stored form of a text: base64 of the sealed UTF-8 text, which the settings store keeps
// byte for byte; the empty text for an empty text and when no key can be had.
QString EncryptText(const QString& text);
// The text back; the empty text, silently, for an empty, plain, foreign or damaged text and
// for one made under another key.
QString DecryptText(const QString& text);

// Whether a text has the form EncryptText gives, whether or not it still opens: a text of
// another form was not made by this program (a password written into the store by hand).
bool IsSealedText(const QString& text);

// The register file's bytes decrypted into the register's XML text; the empty text for no
// bytes, "N" when they do not decrypt (damaged, another key, a stored text, no key).
QString DecryptRegisterText(const QByteArray& bytes);
// What stands in the way of the user's key file, in words that name it ("нет файла ключа
// пользователя "…""); empty while the key opens.
QString UserKeyFaultText();

// The register's XML text as its file holds it (for the register's writer); empty when no
// key can be had.
QByteArray EncryptRegisterText(const QString& xml);

} // namespace kvx::exchange
