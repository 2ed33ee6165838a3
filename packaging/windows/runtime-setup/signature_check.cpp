/*
 * Decides whether a file's signature is acceptable and gives the reason when it is not. A single
 * WinVerifyTrust call builds the state that the later checks read, so the signer, chain status and
 * certificate all come from the verification itself. Pointers into that state are valid only while
 * the TrustState object lives. The names are compared last, since they mean nothing until the
 * signature and chain have held.
 */
#include "packaging/windows/runtime-setup/signature_check.h"

// windows.h (through the header) first: the cryptography headers use its types.
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cstdio>

namespace quillmere::runtime_setup {
namespace {

// The cast shows a negative status in its usual form, such as 0x800B0100 for TRUST_E_NOSIGNATURE.
std::wstring hex(LONG status) {
  wchar_t text[16] = {};
  std::swprintf(text, 16, L"0x%08lX", static_cast<unsigned long>(status));
  return text;
}

// A missing attribute gives an empty text, which then fails the comparison with a non-empty signer
// name.
std::wstring name_attribute(PCCERT_CONTEXT certificate, const char* oid) {
  wchar_t name[256] = {};
  CertGetNameStringW(certificate, CERT_NAME_ATTR_TYPE, 0, const_cast<char*>(oid), name, 256);
  return name;
}

// WinVerifyTrust's state, closed when it goes.
class TrustState {
 public:
  // Only the pointer to the path is kept, and the destructor passes the same data again, so `path`
  // must outlive this object.
  TrustState(HANDLE file, const std::wstring& path) {
    file_.cbStruct = sizeof file_;
    file_.pcwszFilePath = path.c_str();
    file_.hFile = file;
    data_.cbStruct = sizeof data_;
    data_.dwUIChoice = WTD_UI_NONE;
    data_.fdwRevocationChecks = WTD_REVOKE_NONE;
    data_.dwUnionChoice = WTD_CHOICE_FILE;
    data_.pFile = &file_;
    data_.dwStateAction = WTD_STATEACTION_VERIFY;
    // INVALID_HANDLE_VALUE as the window tells WinVerifyTrust that there is no interactive user.
    status_ = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action_, &data_);
  }
  ~TrustState() {
    // The verify action keeps its state allocated until this second call with the same data, even
    // when verification failed.
    data_.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action_, &data_);
  }
  // `data_` points at this object's own `file_`, so a copy would refer to the original and close
  // its state twice.
  TrustState(const TrustState&) = delete;
  TrustState& operator=(const TrustState&) = delete;

  LONG status() const { return status_; }

  // The signer that WinVerifyTrust checked, once the signature verified.
  CRYPT_PROVIDER_SGNR* signer() const {
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(data_.hWVTStateData);
    // Index 0 with FALSE takes the first signer itself, not a countersigner such as a timestamp's.
    return provider != nullptr ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
  }

 private:
  GUID action_ = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  WINTRUST_FILE_INFO file_{};
  WINTRUST_DATA data_{};
  LONG status_ = 0;
};

}  // namespace

std::wstring signature_refusal(HANDLE file, const std::wstring& path, const std::wstring& signer) {
  const TrustState trust(file, path);
  if (trust.status() != ERROR_SUCCESS) {
    return L"its signature does not verify (" + hex(trust.status()) + L")";
  }
  CRYPT_PROVIDER_SGNR* signer_data = trust.signer();
  // Certificate 0 of the chain is the signing certificate; the issuers follow it.
  CRYPT_PROVIDER_CERT* signer_certificate =
      signer_data != nullptr ? WTHelperGetProvCertFromChain(signer_data, 0) : nullptr;
  if (signer_certificate == nullptr || signer_certificate->pCert == nullptr ||
      signer_data->pChainContext == nullptr) {
    return L"its signer cannot be read";
  }
  // The chain must end at a trusted root, whatever the policy made of it (revocation is not
  // asked for: the install must work offline from a proxy that blocks revocation lists).
  constexpr DWORD kRevocationUnknown =
      CERT_TRUST_REVOCATION_STATUS_UNKNOWN | CERT_TRUST_IS_OFFLINE_REVOCATION;
  // Only the two revocation bits are ignored: 0x01000040 passes, while 0x01000060 leaves 0x20, an
  // untrusted root, and is refused.
  if ((signer_data->pChainContext->TrustStatus.dwErrorStatus & ~kRevocationUnknown) != 0) {
    return L"its certificate chain is not trusted (status " +
           hex(static_cast<LONG>(signer_data->pChainContext->TrustStatus.dwErrorStatus)) + L")";
  }
  PCCERT_CONTEXT certificate = signer_certificate->pCert;
  const std::wstring common_name = name_attribute(certificate, szOID_COMMON_NAME);
  const std::wstring organisation = name_attribute(certificate, szOID_ORGANIZATION_NAME);
  // Both names must match exactly, including case.
  if (common_name != signer || organisation != signer) {
    return L"it is signed by \"" + common_name + L"\" (" + organisation + L"), not by " + signer;
  }
  return {};
}

}  // namespace quillmere::runtime_setup
