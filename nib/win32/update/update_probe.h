#pragma once

#include <string_view>

#include "nib/update/update_switch.h"

namespace nib::win32 {

// What decides whether this install looks for updates: the policy value of the user's and of
// the machine's hive (under "Software\Policies\<publisher>\<product>") and whether the user may
// write into the folder the program runs from.
update::UpdateFacts probe_update_facts(bool feed_configured, std::string_view publisher,
                                       std::string_view product);

}  // namespace nib::win32
