#pragma once
// Codes of a technical-plan document carried back into the open project's fields: the kinds
// of the cadastral engineer and of the customer with the customer's name, and the purpose of
// the premises from its assignation code; the texts the documents table shows beside a
// document's record.

#include "document/document.h"
#include "platform/xml.h"

#include <utility>

namespace kvx::xmldoc {

// Sets `КИТип` by the first child of the document's first Contractor, `ЗакТип` by the first
// child of its first Client and, for a person, `ЗакНаим` to the surname, first name and
// patronymic that are given, joined by single blanks. A missing element, or a first child of
// another name, leaves its fields as they are; so does a field the definitions lack.
void ReadContractorAndClientFromXml(const platform::XmlNode& doc, document::Document& project = document::document());

// Sets `ХНазнЗд` and, for a room or a flat, `ХВидЖилПом` by the premises' assignation code,
// the calculated value of `XAsignCode`; any other code changes nothing.
void ApplyPurposeCode(document::Document& project = document::document());

// The details of a source document as the documents table shows them: " №" and the number,
// " от " and the date (dd.MM.yyyy), ", " and the issuing organisation, each when given.
QString DocumentDetailsText(const QString& number, const QString& date, const QString& organisation);
// The name and the details of a document record (its Name, Number, Date and IssueOrgan).
std::pair<QString, QString> DocumentRecordTexts(const platform::XmlNode& document);

} // namespace kvx::xmldoc
