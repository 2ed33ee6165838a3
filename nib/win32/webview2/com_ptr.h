#pragma once

#include <windows.h>
// unknwn.h needs windows.h first.
#include <unknwn.h>

#include <utility>

namespace nib::win32 {

// Holds one reference to a COM object and releases it when it goes.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr& other) : pointer_(other.pointer_) { add_ref(); }
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }
  ~ComPtr() { reset(); }

  // Takes over a reference the caller already holds.
  static ComPtr adopt(Interface* pointer) {
    ComPtr held;
    held.pointer_ = pointer;
    return held;
  }
  // Takes a reference of its own.
  static ComPtr share(Interface* pointer) {
    ComPtr held = adopt(pointer);
    held.add_ref();
    return held;
  }

  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  // For out-parameters: releases what is held and hands out the slot to fill.
  Interface** put() {
    reset();
    return &pointer_;
  }

  void reset() {
    if (pointer_ != nullptr) {
      std::exchange(pointer_, nullptr)->Release();
    }
  }

  // QueryInterface for Other (which names its id as Other::iid); empty when it is not there.
  template <typename Other>
  ComPtr<Other> as() const {
    ComPtr<Other> other;
    if (pointer_ != nullptr &&
        FAILED(pointer_->QueryInterface(Other::iid, reinterpret_cast<void**>(other.put())))) {
      other.reset();
    }
    return other;
  }

 private:
  void add_ref() {
    if (pointer_ != nullptr) {
      pointer_->AddRef();
    }
  }

  Interface* pointer_ = nullptr;
};

}  // namespace nib::win32
