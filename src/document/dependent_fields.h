#pragma once
// Dependent-field rules: some fields (the masters) decide which other fields of the same
// section copy can be filled. The kind of customer of the act decides between the fields of
// a person and those of an organisation; in version 2 the kind of engineer and of customer
// do so on the title page, and a check box of the characteristics whether the building's
// numbers are asked for; later versions decide by how the building is named, by the purpose
// of the premises and (version 6) by the kind of object, premises or parking space.
//
// dependentFieldEffects() is a pure function of the document: it reads the masters' values
// and says what to enable, disable, grey or empty (document/field_availability.h); the section
// pages apply the result to the widgets they show (SectionPages::UpdateDependentFields), and
// the electronic document does not require a field that the rules disable.
//
// The rows of a rule are ranges of the active field table, from the row of one field id to
// the row of another, whatever lies between; a range whose ends are not both in the table is
// empty.

#include "document/document.h"
#include "document/field_availability.h"

#include <QString>

namespace kvx::document {

// The field `code` of a document that is only read: the rules read values, never write them.
inline ElementHandle readElement(const Document& doc, int code)
{
    return const_cast<Document&>(doc).Элемент(code, 0);
}

// The masters of a schema version, in rule order.
QStringList dependentFieldMasters(int schemaVersionCode);

// The rules for `code`: a code other than 0 names a master field in a copy (its rule runs for
// that copy, added or not; a code of any other field gives nothing); 0 runs every master of
// the shown copy when that copy is added. `userChoice` is set when the user chose the
// master's value from its list: only then does a non-residential purpose empty the kind of
// living premises; a layout, a typed text or a value set by code never erase it.
DependentFieldEffects dependentFieldEffects(const Document& doc, int code, const ShownCopy& shown,
                                            bool userChoice = false);

} // namespace kvx::document
