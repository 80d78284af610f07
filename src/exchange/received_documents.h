#pragma once
// The documents the authority hands back for a request: each saved into the received-documents
// folder of the program folder, decrypted on request, and recorded as a "receipt" of its ZIP
// record in the register in memory (the register's writer is the status refresh). Receipts are
// shown below their package in the ZIP-record tree.

#include "exchange/exchange_trees.h"
#include "platform/xml.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace kvx::exchange {

// What the exchange window lends the save: its flag "overwrite every later file" and its
// status line.
struct ReceivedDocumentsWindow {
    bool OverwriteAllReceivedFiles = false;
    std::function<void(const QString&)> status; // the first panel of the window's status bar
};

// Saves one received document: `description` is a node of the document's XML description
// ("name", "type", "date", "num"), `content` its base64 text (blanks and line breaks
// allowed), `fileName` the name the portal gives. Returns the report of the save, or the
// empty text when nothing was saved (the failures are said to the user).
QString SaveReceivedDocuments(const platform::XmlNode& description, const QString& content, const QString& fileName,
                              platform::XmlNode zipRecord, bool decrypt, ReceivedDocumentsWindow& window);

// The received-documents folder (program folder + "Полученные документы").
QString ReceivedDocumentsFolder();
// The name a received file is saved under: the last part of the name given ("\" and "/"
// both separate folders); an empty name, "." or "..", or one with a character not allowed in
// a file name becomes "Полученный документ" with the given name's extension when it is a
// sound one.
QString ReceivedFileName(const QString& fileName);

// An xs:dateTime or xs:date as the date and the time of day written (a fraction and a zone
// dropped, a date alone at 00:00:00); invalid for a text that is no date.
QDateTime ParseXmlDateTime(const QString& text);

// The receipt nodes of a ZIP record below the package node `key`: key + the receipt's number
// (from 1), the caption of name, number and date, picture 18, Tag the saved file.
QList<ExchangeTreeNode> DescribeReceivedDocument(const QString& key, const platform::XmlNode& zipRecord);

} // namespace kvx::exchange
