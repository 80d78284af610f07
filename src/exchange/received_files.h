#pragma once
// Files the portal sends back enveloped for the user's certificate ("*.enc"), decrypted into
// plain files beside them. The recipient's certificate and key come from a PKCS#12 file the
// user names (frame::ChoosePersonalKey). A file is never written over its input, and every
// output is written whole into a temporary file first, so a failure leaves an earlier file
// as it was. The current folder never changes.

#include <QByteArray>
#include <QString>

#include <optional>

namespace kvx::exchange {

// A file that could not be read or written: a positive number and the cause in the user's
// words.
struct FileError {
    int number = 0;
    QString description;
};

// The file's bytes, exactly its length.
std::optional<QByteArray> ReadFileBytes(const QString& path, FileError* error = nullptr);
// The bytes become the file's whole content (owner-only: received documents hold personal
// data); an earlier file is replaced only once the new one is whole.
bool WriteFileBytes(const QString& path, const QByteArray& bytes, FileError* error = nullptr);

// Decrypts the enveloped message, the received text when there is one (base64 from the
// portal), else the input file's bytes, into the output file. Returns the success text, the
// run-time error text of a file that could not be read or written, or the text of a failure
// of decryption (no enveloped message, no key of a recipient, damaged content).
QString DecryptEnvelopedFile(const QString& inputPath, const QString& outputPath, const QString& receivedText);

// The received-file command: without a received text the file is asked for when the path is
// empty and checked; the output drops a final ".enc" (any case), and a file whose name has
// none goes into the first free "name (n).ext" beside it. An existing output asks whether to
// save a copy, overwrite it or stop. Quiet, the outcome is returned; otherwise it is shown
// and the empty text returned.
QString DecryptReceivedFile(QString& inputPath, bool quiet, const QString& receivedText);

} // namespace kvx::exchange
