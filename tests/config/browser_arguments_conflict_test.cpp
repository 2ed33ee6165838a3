/*
 * Checks that windows sharing a data folder are refused when their browser arguments differ. The
 * result is empty when they agree and otherwise a message naming two of the windows.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "nib/core/browser_arguments.h"

namespace nib {
namespace {

// A window of `label` with its own browser arguments (none: the framework's) and a proxy.
WindowDefinition window(const char* label, const char* arguments, bool proxied = false) {
  WindowDefinition definition;
  definition.label = label;
  // A null pointer leaves the field unset, so the framework's arguments apply; any string, even an
  // empty one, sets it.
  if (arguments != nullptr) {
    definition.additional_browser_args.emplace(arguments);
  }
  if (proxied) {
    definition.proxy_url.emplace(ProxyUrl{ProxyUrl::Kind::http, "proxy.example", 8080});
  }
  return definition;
}

TEST(BrowserArguments, WindowsSharingTheDataFolderMustAgreeOnThem) {
  const std::string refused =
      "the windows \"main\" and \"b\" ask for different browser arguments but share one data "
      "folder";
  struct Case {
    std::vector<WindowDefinition> windows;
    std::optional<std::string> conflict;
  };
  // In the last case no window sets arguments of its own, yet the proxy of "b" changes what it
  // asks for. Window "a" agrees with "main", so the message skips it and names "b".
  const std::vector<Case> cases{
      {{}, std::nullopt},
      {{window("main", "--x")}, std::nullopt},
      {{window("main", nullptr), window("b", nullptr)}, std::nullopt},
      {{window("main", "--x"), window("b", "--x")}, std::nullopt},
      {{window("main", nullptr), window("b", "--x")}, refused},
      {{window("main", nullptr), window("a", nullptr), window("b", nullptr, true)}, refused},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(browser_arguments_conflict(c.windows), c.conflict) << c.windows.size();
  }
}

}  // namespace
}  // namespace nib
