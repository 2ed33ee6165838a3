#pragma once

#include <windows.h>

#include <atomic>
#include <initializer_list>
#include <utility>
#include <vector>

#include "nib/win32/webview2/webview2_declarations.h"
#include "nib/win32/webview2/webview2_window_declarations.h"
#include "tests/windows/stand_in_engine/recorder.h"

namespace stand_in {

using namespace nib::win32::wv2;

// Methods the stand-in does not play record the call ("not-implemented", the interface's
// stand-in base and the method) and return E_NOTIMPL.
#define STAND_IN_NOT_IMPLEMENTED(name, parameters)     \
  HRESULT STDMETHODCALLTYPE name parameters override { \
    record_not_implemented(__PRETTY_FUNCTION__);       \
    return E_NOTIMPL;                                  \
  }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// IUnknown for a stand-in object answering the given interface ids (all on one vtable: each id
// names the object's most derived interface or one it extends).
template <typename Base>
class Com : public Base {
 public:
  explicit Com(std::initializer_list<GUID> ids) : ids_(ids) {}
  // Takes a list put together at run time; a braced list of ids picks the constructor above.
  explicit Com(std::vector<GUID> ids) : ids_(std::move(ids)) {}
  // The reference count belongs to one object at one address, so copying is ruled out.
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;

  // Looks the id up in ids_ and hands out a new reference, which the caller must release. An id
  // left out of the list gets E_NOINTERFACE even where Base has the methods, which is how an
  // object can play an older runtime.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    // IUnknown is answered without being listed, so the constructors need not name it.
    bool known = IsEqualIID(id, IID_IUnknown);
    for (const GUID& own : ids_) known = known || IsEqualIID(id, own);
    if (!known) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<Base*>(this);
    this->AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count is kept in a local because the object, and references_ with it, is gone after
    // the delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  // Virtual, so that the delete in Release runs the destructor of the derived class, which may
  // hold references of its own to give back. Being declared here, after the interface's methods,
  // it does not shift their places in the vtable.
  virtual ~Com() = default;

 private:
  std::vector<GUID> ids_;
  // Starts at 1, the creator's own reference. Whoever calls new must therefore release it or hand
  // it over without another AddRef.
  std::atomic<ULONG> references_{1};
};

struct EnvironmentBase : ICoreWebView2Environment {
  NIB_WV2_ENVIRONMENT_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
// An interface that extends others needs the method lists of its whole chain, here the first to
// the fourth. With one left out, its methods would have no body and no object could be created
// from the struct.
struct ControllerBase : ICoreWebView2Controller4 {
  NIB_WV2_CONTROLLER_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CONTROLLER2_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CONTROLLER3_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CONTROLLER4_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
struct WebviewBase : ICoreWebView2_24 {
  NIB_WV2_CORE_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE2_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE3_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE4_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE5_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE6_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE7_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE8_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE9_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE10_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE11_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE12_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE13_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE14_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE15_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE16_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE17_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE18_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE19_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE20_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE21_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE22_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE23_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_CORE24_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
struct SettingsBase : ICoreWebView2Settings6 {
  NIB_WV2_SETTINGS_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_SETTINGS2_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_SETTINGS3_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_SETTINGS4_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_SETTINGS5_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_SETTINGS6_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
struct RequestedArgsBase : ICoreWebView2WebResourceRequestedEventArgs2 {
  NIB_WV2_RESOURCE_REQUESTED_ARGS_METHODS(STAND_IN_NOT_IMPLEMENTED)
  NIB_WV2_RESOURCE_REQUESTED_ARGS2_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
struct RequestBase : ICoreWebView2WebResourceRequest {
  NIB_WV2_RESOURCE_REQUEST_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
struct ResponseBase : ICoreWebView2WebResourceResponse {
  NIB_WV2_RESOURCE_RESPONSE_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
struct HeadersBase : ICoreWebView2HttpRequestHeaders {
  NIB_WV2_REQUEST_HEADERS_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
struct NewWindowArgsBase : ICoreWebView2NewWindowRequestedEventArgs {
  NIB_WV2_NEW_WINDOW_ARGS_METHODS(STAND_IN_NOT_IMPLEMENTED)
};
// WindowFeatures overrides the position and size getters; a call to any other method in the list
// is recorded as not implemented.
struct WindowFeaturesBase : ICoreWebView2WindowFeatures {
  NIB_WV2_WINDOW_FEATURES_METHODS(STAND_IN_NOT_IMPLEMENTED)
};

#pragma GCC diagnostic pop

}  // namespace stand_in
