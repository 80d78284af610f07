#pragma once
// Choosing an XML file or the address database for a path field, the one-folder setting of
// the path fields of "Содержание", and the file-name character check.

#include "editor/fields/field_file_choice.h"

#include <QString>

#include <functional>

namespace kvx::document {
class Document;
}

namespace kvx::mainwindow {

using editor::fields::StatusText;

// The field-button action of a field that holds an XML file's path (editor/fields).
using editor::fields::BrowseXmlFile;
// The same for "ПутьККладр" (a "*.mdb" database), starting in the program folder, remembering
// nothing.
void BrowseKladrDatabase(document::Document& doc, int code, const QString& programFolder, const StatusText& status);

// The path fields follow the box "МПВсеФайлыОдинПуть": with it on, the three folders by type
// are read-only and the plan's folder fields editable, with it off the other way round. With
// `fill` (the user switched it) the project's folder moves between the file-name box
// `textFile` and "МППутьПлана": on, it leaves the box for the field; off, it comes back unless
// it is the plans folder.
void FillPathSettings(document::Document& doc, bool fill, QString& textFile, const QString& programFolder);

// The first of " : < > | ? * / \ found in `name` (each character tried over the whole name in
// this order) in `badChar`, "" when none; returns the name without that occurrence and
// without every " : ; ? * / \.
QString editПроверкаИмениФайла(const QString& name, QString& badChar);

} // namespace kvx::mainwindow
