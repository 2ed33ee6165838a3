#pragma once

#include <nlohmann/json_fwd.hpp>
#include <stdexcept>

#include "nib/core/window_definition.h"

namespace nib {

// A window definition that a page handed over as JSON and that cannot be read.
class WindowDefinitionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a window definition from the JSON `options` of the window-creating commands. Field
// names are camelCase; every name of more than one word except `windowClassname` is also
// accepted hyphenated in lower case ("drag-drop-enabled"), and `disableInputAccessoryView` also
// as "disable_input_accessory_view". Unknown names are ignored; every field left out keeps its
// default. Throws WindowDefinitionError naming the field and what was expected; nothing is
// returned half-applied.
WindowDefinition parse_window_definition(const nlohmann::json& options);

}  // namespace nib
