// Prints what the project's WebView2 declarations compile to: each interface's id, and the
// vtable slot of every method it declares, one per line:
//   iid <interface> <id>
//   slot <interface> <method> <slot>
// tests/windows/test_webview2_declarations.py compares this with the reference tables.

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "nib/win32/webview2/webview2_declarations.h"
#include "nib/win32/webview2/webview2_window_declarations.h"

namespace {

using namespace nib::win32::wv2;

// A pointer to a virtual member function holds 1 + the method's byte offset in the vtable
// (the Itanium C++ ABI that GCC uses on every target, mingw-w64 included).
template <typename Pointer>
unsigned slot_of(Pointer method) {
  struct Representation {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  } representation{};
  static_assert(sizeof(Pointer) == sizeof(Representation));
  std::memcpy(&representation, &method, sizeof representation);
  return static_cast<unsigned>((representation.pointer - 1) / sizeof(void*));
}

void print_iid(const char* name, const GUID& id) {
  std::printf("iid %s %08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x\n", name,
              static_cast<unsigned long>(id.Data1), id.Data2, id.Data3, id.Data4[0], id.Data4[1],
              id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
}

}  // namespace

int main() {
#define PRINT_METHOD(method, parameters) \
  std::printf("slot %s %s %u\n", current, #method, slot_of(&Interface::method));
#define PRINT_INTERFACE(name, id, base, methods) \
  {                                              \
    using Interface = name;                      \
    const char* current = #name;                 \
    print_iid(current, Interface::iid);          \
    methods(PRINT_METHOD)                        \
  }
  NIB_WV2_INTERFACES(PRINT_INTERFACE)
  NIB_WV2_WINDOW_INTERFACES(PRINT_INTERFACE)
#define PRINT_HANDLER(name, id, parameters) \
  print_iid(#name, name::iid);              \
  std::printf("slot %s Invoke %u\n", #name, slot_of(&name::Invoke));
  NIB_WV2_HANDLERS(PRINT_HANDLER)
  NIB_WV2_NOTIFICATION_HANDLERS(PRINT_HANDLER)
  NIB_WV2_WINDOW_HANDLERS(PRINT_HANDLER)
  return 0;
}
