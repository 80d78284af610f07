#pragma once
// Object choice lists: every added copy of "Характеристики" describes one object of the
// document (a premises or, in version 6, also a parking space). The combo fields that name
// the object a section copy belongs to ("ХЧастиХАр" of "Части", "ХМестополХАр" of
// "Местоположение") offer the objects they may name, when they receive the focus.

#include "document/document.h"

#include <QStringList>
#include <optional>

namespace kvx::editor::pages {

// The name of copy n of "Характеристики", as its tab reads: "Характеристики",
// "Характеристики (2)" ...
QString objectName(int copy);

// The list of the combo field `code`: the names of the fitting copies of "Характеристики", in
// copy order, without those that another added copy of the combo's section has chosen
// already ("План" and "Помещения" excepted). Version 6: parking spaces for every section but
// "Части", the other objects for "Части"; version 3: every object; other versions but 2: the
// objects whose box "ХВсеСооружение" is not checked (every object when there is no such box).
// std::nullopt in version 2: the combo is left as it is.
std::optional<QStringList> objectChoiceList(const document::Document& doc, int code);

} // namespace kvx::editor::pages
