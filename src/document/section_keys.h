#pragma once
// The section keys beside the field kinds of element_codes.h (`kinds::`): the definitions' own,
// which lie below the document so that the definition tables spell them the same way.

#include "definitions/section_keys.h"

namespace kvx::document {
namespace sections = definitions::sections;
} // namespace kvx::document
