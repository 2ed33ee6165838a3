#pragma once

// The WebView2 interfaces that tie a web view to its window: keyboard focus, the engine's
// handling of files dragged in from other programs, the page's fullscreen requests, and new
// documents. Declared the same way as webview2_declarations.h, from the published ids and
// vtable order; tests/windows checks them against the reference tables with the others.

#include "nib/win32/webview2/webview2_declarations.h"

namespace nib::win32::wv2 {

struct ICoreWebView2ContentLoadingEventArgs;
struct ICoreWebView2RasterizationScaleChangedEventHandler;

enum COREWEBVIEW2_BOUNDS_MODE : std::int32_t {};

// Back to the element that had the keyboard focus in the page before (or the page's default).
inline constexpr auto kMoveFocusProgrammatic = static_cast<COREWEBVIEW2_MOVE_FOCUS_REASON>(0);

#define NIB_WV2_WINDOW_HANDLERS(H)                                                   \
  H(ICoreWebView2ContainsFullScreenElementChangedEventHandler,                       \
    "e45d98b1-afef-45be-8baf-6c7728867f73", (ICoreWebView2*, IUnknown*))             \
  H(ICoreWebView2ContentLoadingEventHandler, "364471e7-f2be-4910-bdba-d72077d51c4b", \
    (ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*))

#define NIB_WV2_CONTROLLER3_METHODS(M)                                              \
  M(get_RasterizationScale, (double*))                                              \
  M(put_RasterizationScale, (double))                                               \
  M(get_ShouldDetectMonitorScaleChanges, (BOOL*))                                   \
  M(put_ShouldDetectMonitorScaleChanges, (BOOL))                                    \
  M(add_RasterizationScaleChanged,                                                  \
    (ICoreWebView2RasterizationScaleChangedEventHandler*, EventRegistrationToken*)) \
  M(remove_RasterizationScaleChanged, (EventRegistrationToken))                     \
  M(get_BoundsMode, (COREWEBVIEW2_BOUNDS_MODE*))                                    \
  M(put_BoundsMode, (COREWEBVIEW2_BOUNDS_MODE))

#define NIB_WV2_CONTROLLER4_METHODS(M) \
  M(get_AllowExternalDrop, (BOOL*)) M(put_AllowExternalDrop, (BOOL))

#define NIB_WV2_WINDOW_INTERFACES(I)                                                            \
  I(ICoreWebView2Controller3, "f9614724-5d2b-41dc-aef7-73d62b51543b", ICoreWebView2Controller2, \
    NIB_WV2_CONTROLLER3_METHODS)                                                                \
  I(ICoreWebView2Controller4, "97d418d5-a426-4e49-a151-e1a10f327d9e", ICoreWebView2Controller3, \
    NIB_WV2_CONTROLLER4_METHODS)

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

#define NIB_WV2_DECLARE_HANDLER(name, id, parameters)        \
  struct name : IUnknown {                                   \
    static constexpr GUID iid = guid(id);                    \
    virtual HRESULT STDMETHODCALLTYPE Invoke parameters = 0; \
  };
NIB_WV2_WINDOW_HANDLERS(NIB_WV2_DECLARE_HANDLER)
#undef NIB_WV2_DECLARE_HANDLER

#define NIB_WV2_DECLARE_INTERFACE(name, id, base, methods) \
  struct name : base {                                     \
    static constexpr GUID iid = guid(id);                  \
    methods(NIB_WV2_PURE_METHOD)                           \
  };
NIB_WV2_WINDOW_INTERFACES(NIB_WV2_DECLARE_INTERFACE)
#undef NIB_WV2_DECLARE_INTERFACE

#pragma GCC diagnostic pop

}  // namespace nib::win32::wv2
