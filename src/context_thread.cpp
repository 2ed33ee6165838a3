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

void build_context(std::optional<nib::Context>& context) {
  try {
    context.emplace(make_app_context());
  } catch (const std::exception& error) {
    std::string message(messages::kContextThreadFailed);
    message.append(kThreadName).append(messages::kContextThreadFailedMiddle).append(error.what());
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
