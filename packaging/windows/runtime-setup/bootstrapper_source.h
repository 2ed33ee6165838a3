#pragma once

#include <string>

namespace quillmere::runtime_setup {

// Where the runtime's bootstrapper comes from and whose signature it must carry.
struct BootstrapperSource {
  std::wstring address;
  // The subject's common name and organisation of the certificate that signs it.
  std::wstring signer;
  // Plain http is taken only from a test build's address on loopback.
  bool test_address = false;
};

// Microsoft's Evergreen bootstrapper, signed by Microsoft. A test build takes both from
// QUILLMERE_TEST_RUNTIME_BOOTSTRAPPER and QUILLMERE_TEST_RUNTIME_SIGNER when they are set.
BootstrapperSource bootstrapper_source();

}  // namespace quillmere::runtime_setup
