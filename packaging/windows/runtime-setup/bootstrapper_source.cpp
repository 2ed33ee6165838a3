/*
 * Supplies the download address and the expected signer as one record, from built-in constants
 * that environment variables can replace only when QM_TEST_SEAMS is defined.
 */
#include "packaging/windows/runtime-setup/bootstrapper_source.h"

#include <windows.h>

namespace quillmere::runtime_setup {
namespace {

constexpr const wchar_t* kEvergreenBootstrapper =
    L"https://go.microsoft.com/fwlink/p/?LinkId=2124703";
constexpr const wchar_t* kMicrosoftSigner = L"Microsoft Corporation";

#ifdef QM_TEST_SEAMS
std::wstring environment_text(const wchar_t* name) {
  // The first call counts the terminator, the second does not: "abc" gives 4, then 3, so the
  // resize drops the extra character.
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) {
    return {};
  }
  std::wstring value(size, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), size));
  return value;
}
#endif

}  // namespace

BootstrapperSource bootstrapper_source() {
  BootstrapperSource source{kEvergreenBootstrapper, kMicrosoftSigner, false};
#ifdef QM_TEST_SEAMS
  if (std::wstring address = environment_text(L"QUILLMERE_TEST_RUNTIME_BOOTSTRAPPER");
      !address.empty()) {
    source.address = address;
    // Set only along with a replaced address, so the built-in one never permits plain http.
    source.test_address = true;
  }
  if (std::wstring signer = environment_text(L"QUILLMERE_TEST_RUNTIME_SIGNER"); !signer.empty()) {
    source.signer = signer;
  }
#endif
  return source;
}

}  // namespace quillmere::runtime_setup
