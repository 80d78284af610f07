#pragma once
// The one-line text of an address held in the Address form, as the printed documents show it,
// with the free-text description of the address (its `Other` element) handed back apart.

#include "platform/xml.h"

#include <QString>

namespace kvx::document {
class Document;
}

namespace kvx::project {

// How the type words of the address elements (street, house, flat ...) are printed.
struct AddressTextSettings {
    bool printType = true;  // "МПАдресБезПреф": print the type word at all
    bool typeFirst = false; // "МПАдресПреф": the type word before the name
};

// The settings as copy 1 of their section holds them; a setting that cannot be read is clear.
AddressTextSettings addressTextSettings(document::Document& doc);

// The parts of the root element's children joined by ", ": codes and the postal code left
// out, "Российская Федерация" for `RussianFederation`, the region name after its "!", the
// `Name` or `Value` of an element with attributes with its `Type` word as the settings say,
// the text of any other element. `other` receives the text of `Other` when there is one and
// keeps what it held otherwise. A null document gives the empty text.
QString AddressXmlToText(const platform::XmlDocument& document, QString& other, const AddressTextSettings& settings);
// The same with the settings of the document's project.
QString AddressXmlToText(document::Document& doc, const platform::XmlDocument& document, QString& other);

} // namespace kvx::project
