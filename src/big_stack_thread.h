#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace quillmere {

// Runs `body` on a new thread with a stack of `stack_bytes` that bears `name` (where the system
// names threads), and waits for it to end. Returns the system's error text when the thread
// cannot be created; `body` has not run then.
std::optional<std::string> run_on_thread(const char* name, std::size_t stack_bytes,
                                         const std::function<void()>& body);

// The system's text for the error a failed thread creation would give (for the test seam).
std::string simulated_thread_error();

}  // namespace quillmere
