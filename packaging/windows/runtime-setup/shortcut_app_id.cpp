/*
 * Stores an application ID in an existing .lnk file through COM. The file is loaded into a shell
 * link object, the property is set and committed there, and the object is saved back to the same
 * path. The three interfaces belong to that one object, which is why a change made through the
 * property store reaches the saved file. The first step that fails ends the work and is named in
 * the result.
 */
#include "packaging/windows/runtime-setup/shortcut_app_id.h"

#include <windows.h>
// The shell's headers need windows.h first.
#include <objbase.h>
#include <propkey.h>
#include <propvarutil.h>
#include <shobjidl.h>

namespace quillmere::runtime_setup {
namespace {

// Owns one COM reference and releases it at the end of its scope. A copy would release a reference
// it never took.
template <typename Interface>
class Held {
 public:
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (pointer_ != nullptr) {
      pointer_->Release();
    }
  }
  Interface* operator->() const { return pointer_; }
  // For calls that hand over a counted reference. Use it only while empty, since a pointer already
  // held would be overwritten without a Release.
  void** out() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

std::wstring failure(const wchar_t* step, HRESULT status) {
  wchar_t code[16] = {};
  wsprintfW(code, L"0x%08lX", static_cast<unsigned long>(status));
  return std::wstring(L"could not ") + step + L" (error " + code + L")";
}

std::wstring set_with_com(const std::wstring& shortcut, const std::wstring& app_id) {
  Held<IShellLinkW> link;
  HRESULT status =
      CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.out());
  if (FAILED(status)) {
    return failure(L"make a shell link", status);
  }
  Held<IPersistFile> file;
  if (status = link->QueryInterface(IID_IPersistFile, file.out()); FAILED(status)) {
    return failure(L"open the shortcut as a file", status);
  }
  if (status = file->Load(shortcut.c_str(), STGM_READWRITE); FAILED(status)) {
    return failure(L"read the shortcut", status);
  }
  Held<IPropertyStore> properties;
  if (status = link->QueryInterface(IID_IPropertyStore, properties.out()); FAILED(status)) {
    return failure(L"open the shortcut's properties", status);
  }
  PROPVARIANT value;
  if (status = InitPropVariantFromString(app_id.c_str(), &value); FAILED(status)) {
    return failure(L"hold the AppUserModelID", status);
  }
  status = properties->SetValue(PKEY_AppUserModel_ID, value);
  // Cleared before the status is tested, so the string is freed on both paths.
  PropVariantClear(&value);
  if (FAILED(status)) {
    return failure(L"set the shortcut's AppUserModelID", status);
  }
  // Commit must come before Save, which writes the object's state to disk.
  if (status = properties->Commit(); FAILED(status)) {
    return failure(L"keep the shortcut's AppUserModelID", status);
  }
  if (status = file->Save(shortcut.c_str(), TRUE); FAILED(status)) {
    return failure(L"write the shortcut", status);
  }
  return {};
}

}  // namespace

std::wstring set_shortcut_app_id(const std::wstring& shortcut, const std::wstring& app_id) {
  // S_FALSE, for COM already started on this thread, is no failure and also needs its
  // CoUninitialize.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(com)) {
    return failure(L"start COM", com);
  }
  // A separate function, so that its interfaces are released before COM is shut down.
  std::wstring result = set_with_com(shortcut, app_id);
  CoUninitialize();
  return result;
}

}  // namespace quillmere::runtime_setup
