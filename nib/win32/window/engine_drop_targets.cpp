#include "nib/win32/window/engine_drop_targets.h"

// ole2.h needs windows.h first.
#include <ole2.h>

#include <vector>

#include "nib/win32/window/win32_drop_target.h"

namespace nib::win32 {
namespace {

// Where OLE keeps the drop target that RegisterDragDrop registered for a window.
constexpr const wchar_t* kDropTargetProperty = L"OleDropTargetInterface";
// Marks a child whose drop target is ours.
constexpr const wchar_t* kForwardedProperty = L"nib-forwarded-drops";

struct Search {
  HWND window;
  std::vector<HWND> children;
};

BOOL CALLBACK collect(HWND child, LPARAM search) {
  auto& found = *reinterpret_cast<Search*>(search);
  if (GetPropW(child, kDropTargetProperty) != nullptr &&
      GetPropW(child, kForwardedProperty) == nullptr) {
    found.children.push_back(child);
  }
  return TRUE;
}

}  // namespace

void forward_engine_drops(HWND window, PlatformHost& host, const std::string& window_label) {
  Search search{window, {}};
  EnumChildWindows(window, collect, reinterpret_cast<LPARAM>(&search));
  for (HWND child : search.children) {
    auto* engine = static_cast<IDropTarget*>(GetPropW(child, kDropTargetProperty));
    engine->AddRef();  // revoking releases the registration's reference
    if (FAILED(RevokeDragDrop(child))) {
      engine->Release();
      continue;
    }
    auto* forwarding = new ForwardingDropTarget(host, window_label, window, engine);
    engine->Release();  // the forwarding target holds it
    if (FAILED(RegisterDragDrop(child, forwarding))) {
      // Put the engine's own back rather than leave the page without drops.
      (void)RegisterDragDrop(child, forwarding->engine());
    } else {
      SetPropW(child, kForwardedProperty, child);
    }
    forwarding->Release();
  }
}

}  // namespace nib::win32
