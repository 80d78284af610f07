#pragma once
// The inspection act's fields of the cadastral engineer and the title page's fields each is
// copied from: Calculate (F9) on any of them fills them all, and the act's electronic document
// tells the user so when one of them is missing.

#include <QList>
#include <QString>
#include <QStringList>

namespace kvx::document {
class Document;
}

namespace kvx::calculated_fields {

struct ActEngineerPair {
    QString act;   // the act's field
    QString title; // its counterpart on the title page
};

// The pairs of the project's generation, in the act's order. Version 02 keeps the engineer in
// the fields of a person or of an organisation, as "КИТип" says; the later versions in one set,
// whose postal address and e-mail the act keeps apart as the title page does.
QList<ActEngineerPair> actEngineerPairs(document::Document& doc);

// The act's engineer fields of every generation, in the act's order.
const QStringList& actEngineerFields();

} // namespace kvx::calculated_fields
