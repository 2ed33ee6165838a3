/*
 * Tests which runtime version strings count as recent enough, malformed ones included.
 */
#include "nib/win32/runtime/runtime_version.h"

#include <gtest/gtest.h>

namespace nib::win32 {
namespace {

// 1.0.1185.0 passes and 108.0.1184.99 fails, so the first number carries no weight. It must still
// be valid: -1 is refused. A fourth number may be absent.
TEST(RuntimeVersion, ThirdNumberDecides) {
  const struct {
    const wchar_t* version;
    bool supported;
  } cases[] = {
      {L"120.0.2210.91", true},
      {L"1.0.1185.0", true},
      {L"108.0.1184.99", false},
      {L"86.0.622.38", false},
      {L"120.0.2210", true},
      {L"120.0", false},
      {L"", false},
      {L"120.0.x.1", false},
      {L"120..2210.91", false},
      {L"-1.0.2210.0", false},
      {L"120.0.99999999999.0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runtime_version_supported(c.version, kMinimumRuntimeBuild), c.supported)
        << std::wstring(c.version).size();
  }
}

}  // namespace
}  // namespace nib::win32
