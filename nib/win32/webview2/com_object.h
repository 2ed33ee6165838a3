#pragma once

#include <windows.h>
// unknwn.h needs windows.h first.
#include <unknwn.h>

#include <atomic>
#include <functional>
#include <utility>

#include "nib/win32/webview2/com_ptr.h"

namespace nib::win32 {

// IUnknown for an object of the program that implements one COM interface: QueryInterface
// answers that interface's id and IUnknown's with the same pointer (one identity), anything
// else with E_NOINTERFACE and a null pointer; the object deletes itself when its last reference
// is released. Objects start with one reference, which the creator owns.
// The interfaces have no virtual destructor (see webview2_declarations.h); this class has one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// `id` is the interface's id: the declarations' own `iid` by default, or a system header's
// (IID_IDropTarget) for an interface that has none.
template <typename Interface, const IID& id = Interface::iid>
class ComObject : public Interface {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID asked, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    if (IsEqualIID(asked, id) || IsEqualIID(asked, IID_IUnknown)) {
      *object = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      delete this;
    }
    return left;
  }

 protected:
  virtual ~ComObject() = default;

 private:
  std::atomic<ULONG> references_{1};
};
#pragma GCC diagnostic pop

// A completed or event handler whose Invoke calls a function. Handler is a handler interface
// with Invoke(Arguments...).
template <typename Handler, typename... Arguments>
class FunctionHandler final : public ComObject<Handler> {
 public:
  explicit FunctionHandler(std::function<HRESULT(Arguments...)> function)
      : function_(std::move(function)) {}
  HRESULT STDMETHODCALLTYPE Invoke(Arguments... arguments) override {
    // The function may drop every other reference to this handler (it closes the web view that
    // holds it): one of its own keeps it, and the function, alive for the call.
    this->AddRef();
    const HRESULT result = function_(arguments...);
    this->Release();
    return result;
  }

 private:
  std::function<HRESULT(Arguments...)> function_;
};

// A new handler of interface Handler whose Invoke(Arguments...) calls `function`.
template <typename Handler, typename... Arguments, typename Function>
ComPtr<Handler> handler(Function function) {
  return ComPtr<Handler>::adopt(new FunctionHandler<Handler, Arguments...>(
      std::function<HRESULT(Arguments...)>(std::move(function))));
}

}  // namespace nib::win32
