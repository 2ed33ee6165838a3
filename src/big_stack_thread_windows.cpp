/*
 * Runs a function on a new Win32 thread with a chosen stack reservation and blocks until it ends.
 * The thread names itself first, then calls the body through a start record on the caller's stack,
 * which stays valid because the caller waits.
 */
#include <windows.h>

#include "nib/win32/system/system_error.h"
#include "nib/win32/system/utf16.h"
#include "src/big_stack_thread.h"

namespace quillmere {
namespace {

struct ThreadStart {
  const char* name;
  const std::function<void()>* body;
};

using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);

// Names the thread for debuggers where the system can (Windows 10 1607 and later).
void name_current_thread(const char* name) {
  // kernel32 is already loaded in the process, and this call adds no reference, so there is
  // nothing to free.
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto set_description = reinterpret_cast<SetDescription>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetThreadDescription")));
  // On systems without the function the thread stays unnamed and the body still runs.
  if (set_description != nullptr) {
    const std::wstring wide = nib::win32::to_utf16(name);
    (void)set_description(GetCurrentThread(), wide.c_str());
  }
}

DWORD WINAPI thread_main(LPVOID start_pointer) {
  const auto& start = *static_cast<ThreadStart*>(start_pointer);
  name_current_thread(start.name);
  (*start.body)();
  return 0;
}

}  // namespace

std::optional<std::string> run_on_thread(const char* name, std::size_t stack_bytes,
                                         const std::function<void()>& body) {
  ThreadStart start{name, &body};
  // The size is the stack's reservation, not memory committed up front.
  HANDLE thread = CreateThread(nullptr, stack_bytes, thread_main, &start,
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  // The error code is read at once, before another system call can overwrite it.
  if (thread == nullptr) {
    return nib::win32::system_error_text(GetLastError());
  }
  WaitForSingleObject(thread, INFINITE);
  // The thread has ended by now; closing the handle lets the system release its thread object.
  CloseHandle(thread);
  return std::nullopt;
}

std::string simulated_thread_error() {
  return nib::win32::system_error_text(ERROR_NOT_ENOUGH_MEMORY);
}

}  // namespace quillmere
