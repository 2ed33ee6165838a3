#include "src/context_thread.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "nib/shell/fatal.h"
#include "nib/shell/test_seam.h"
#include "src/app_context.h"
#include "src/big_stack_thread.h"
#include "src/startup_messages.h"

namespace quillmere {
namespace {

constexpr std::size_t kContextStackBytes = std::size_t{8} * 1024 * 1024;
constexpr const char* kThreadName = "app-context";  // at most 15 characters

// What the exception being handled says about itself.
std::string current_exception_text() {
  try {
    throw;
  } catch (const std::exception& error) {
    return error.what();
  } catch (const char* text) {
    return text != nullptr ? text : "";
  } catch (const std::string& text) {
    return text;
  } catch (...) {
    return std::string(messages::kContextThreadUnknownFailure);
  }
}

// Nothing may leave the thread's function: an exception escaping it would end the process with
// an abort instead of the start-up failure status.
void build_context(std::optional<nib::Context>& context) noexcept {
  try {
    context.emplace(make_app_context());
  } catch (...) {
    std::string message(messages::kContextThreadFailed);
    message.append(kThreadName)
        .append(messages::kContextThreadFailedMiddle)
        .append(current_exception_text());
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

[[noreturn]] void thread_not_created(const std::string& system_error) {
  nib::fatal_error(std::string(messages::kThreadNotCreated) + ": " + system_error);
}

}  // namespace

nib::Context make_app_context_on_thread() {
  if (nib::test_seam_forces("thread")) {
    thread_not_created(simulated_thread_error());
  }
  std::optional<nib::Context> context;
  if (auto error =
          run_on_thread(kThreadName, kContextStackBytes, [&context] { build_context(context); })) {
    thread_not_created(*error);
  }
  if (!context) {
    nib::fatal_error(messages::kContextFailed);
  }
  return *std::move(context);
}

}  // namespace quillmere
