/*
 * Runs a function on a new POSIX thread with a chosen stack size and blocks until it ends. That
 * wait lets the start record live on the caller's stack and be handed over by pointer.
 */
#include <pthread.h>

#include <cerrno>
#include <cstring>

#include "src/big_stack_thread.h"

namespace quillmere {
namespace {

struct ThreadStart {
  const char* name;
  const std::function<void()>* body;
};

void* thread_main(void* start_pointer) {
  const auto& start = *static_cast<ThreadStart*>(start_pointer);
  // Linux refuses names longer than 15 characters; the result is ignored, so the body runs either
  // way.
  pthread_setname_np(pthread_self(), start.name);
  (*start.body)();
  return nullptr;
}

std::string error_text(int error) {
  return std::string(std::strerror(error)) + " (os error " + std::to_string(error) + ")";
}

}  // namespace

std::optional<std::string> run_on_thread(const char* name, std::size_t stack_bytes,
                                         const std::function<void()>& body) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // A size the system refuses skips thread creation, and its error code is returned through the
  // same path below.
  int error = pthread_attr_setstacksize(&attributes, stack_bytes);
  ThreadStart start{name, &body};
  pthread_t thread{};
  if (error == 0) {
    error = pthread_create(&thread, &attributes, thread_main, &start);
  }
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    return error_text(error);
  }
  pthread_join(thread, nullptr);
  return std::nullopt;
}

std::string simulated_thread_error() {
  return error_text(EAGAIN);
}

}  // namespace quillmere
