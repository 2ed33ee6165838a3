#include "src/context_thread.h"

#include <pthread.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "nib/shell/fatal.h"
#include "nib/shell/test_seam.h"
#include "src/app_context.h"
#include "src/startup_messages.h"

namespace quillmere {
namespace {

constexpr std::size_t kContextStackBytes = std::size_t{8} * 1024 * 1024;
constexpr const char* kThreadName = "app-context";  // at most 15 characters

struct ContextJob {
  std::optional<nib::Context> context;
};

void* build_context(void* job_pointer) {
  pthread_setname_np(pthread_self(), kThreadName);
  auto& job = *static_cast<ContextJob*>(job_pointer);
  try {
    job.context.emplace(make_app_context());
  } catch (const std::exception& error) {
    std::string message(messages::kContextThreadFailed);
    message.append(kThreadName).append(messages::kContextThreadFailedMiddle).append(error.what());
    std::fprintf(stderr, "%s\n", message.c_str());
  }
  return nullptr;
}

std::string system_error_text(int error) {
  return std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")";
}

[[noreturn]] void thread_not_created(int error) {
  nib::fatal_error(std::string(messages::kThreadNotCreated) + ": " + system_error_text(error));
}

}  // namespace

nib::Context make_app_context_on_thread() {
  if (nib::test_seam_forces("thread")) {
    thread_not_created(EAGAIN);
  }
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int error = pthread_attr_setstacksize(&attributes, kContextStackBytes);
  ContextJob job;
  pthread_t thread{};
  if (error == 0) {
    error = pthread_create(&thread, &attributes, build_context, &job);
  }
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    thread_not_created(error);
  }
  pthread_join(thread, nullptr);
  if (!job.context) {
    nib::fatal_error(messages::kContextFailed);
  }
  return *std::move(job.context);
}

}  // namespace quillmere
