// Adds a certificate (DER file) to the machine's trusted root authorities, or removes it again,
// so the installer tests can sign a stand-in bootstrapper with a chain Windows trusts:
//   trust_root add|remove FILE

#include <windows.h>
// windows.h first: wincrypt.h uses its types.
#include <wincrypt.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    return 2;
  }
  const std::wstring action = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  const std::vector<char> der((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
  HCERTSTORE store =
      CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
  if (store == nullptr || der.empty()) {
    return 1;
  }
  PCCERT_CONTEXT certificate = CertCreateCertificateContext(
      X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()), static_cast<DWORD>(der.size()));
  if (certificate == nullptr) {
    return 1;
  }
  BOOL done = FALSE;
  if (action == L"add") {
    done = CertAddCertificateContextToStore(store, certificate, CERT_STORE_ADD_REPLACE_EXISTING,
                                            nullptr);
  } else if (PCCERT_CONTEXT found = CertFindCertificateInStore(
                 store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, certificate, nullptr)) {
    done = CertDeleteCertificateFromStore(found);
  }
  CertFreeCertificateContext(certificate);
  CertCloseStore(store, 0);
  return done ? 0 : 1;
}
