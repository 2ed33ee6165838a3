#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "nib/shell/accelerator.h"

namespace nib::win32 {

// The virtual-key code of an accelerator's canonical key, or nothing for a key this system has
// no code for. Marks use the keys of the US layout (VK_OEM_*), as the system's accelerator
// tables do.
std::optional<WORD> virtual_key_of(const std::string& key);

// The accelerator as an entry of a system accelerator table running command `command`, or
// nothing when the system cannot bind it: the logo key (Super) is kept by the system.
std::optional<ACCEL> accelerator_entry(const Accelerator& accelerator, WORD command);

}  // namespace nib::win32
