#include "nib/win32/runtime/loader_overrides.h"

#include <algorithm>
#include <array>

namespace nib::win32 {
namespace {

constexpr std::wstring_view kPolicyKey = L"Software\\Policies\\Microsoft\\Edge\\WebView2\\";
constexpr std::wstring_view kEveryApplication = L"*";

// One setting the loader takes from a variable or, failing that, from a policy value.
struct Setting {
  std::wstring_view variable;
  std::wstring_view policy;
};

constexpr Setting kBrowserFolder{L"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", L"BrowserExecutableFolder"};
constexpr Setting kUserDataFolder{L"WEBVIEW2_USER_DATA_FOLDER", L"UserDataFolder"};
constexpr Setting kArguments{L"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS",
                             L"AdditionalBrowserArguments"};
constexpr Setting kChannel{L"WEBVIEW2_RELEASE_CHANNEL_PREFERENCE", L"ReleaseChannelPreference"};

// The preference that turns the search round; anything else keeps the default order.
constexpr std::wstring_view kLeastStableFirst = L"1";

std::optional<std::wstring> non_empty(std::optional<std::wstring> value) {
  if (value && value->empty()) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::wstring> read_setting(const LoaderInputReaders& read, const Setting& setting,
                                         std::wstring_view executable_name) {
  if (auto value = non_empty(read.environment(setting.variable))) {
    return value;
  }
  const std::wstring key = std::wstring(kPolicyKey) + std::wstring(setting.policy);
  for (const PolicyRoot root : {PolicyRoot::machine, PolicyRoot::user}) {
    for (const std::wstring_view name : {executable_name, kEveryApplication}) {
      if (name.empty()) {
        continue;
      }
      if (auto value = non_empty(read.policy(root, key, name))) {
        return value;
      }
    }
  }
  return std::nullopt;
}

// EdgeUpdate's clients: the WebView2 runtime, then the Beta, Dev and Canary channels.
constexpr std::array<std::wstring_view, 4> kChannelsMostStableFirst = {
    L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}",
    L"{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}",
    L"{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}",
    L"{65C35B14-6C1D-4122-AC46-7148CC9D6497}",
};
constexpr std::wstring_view kClientState = L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\";

}  // namespace

LoaderOverrides loader_overrides(const LoaderInputReaders& read,
                                 std::wstring_view executable_name) {
  LoaderOverrides overrides;
  overrides.browser_folder = read_setting(read, kBrowserFolder, executable_name);
  overrides.user_data_folder = read_setting(read, kUserDataFolder, executable_name);
  overrides.added_arguments = read_setting(read, kArguments, executable_name);
  if (read_setting(read, kChannel, executable_name) == kLeastStableFirst) {
    overrides.channels = ChannelOrder::least_stable_first;
  }
  return overrides;
}

std::wstring with_added_arguments(std::wstring_view own, const std::optional<std::wstring>& added) {
  std::wstring arguments(own);
  if (added && !added->empty()) {
    if (!arguments.empty()) {
      arguments += L' ';
    }
    arguments += *added;
  }
  return arguments;
}

std::vector<std::wstring> runtime_channel_keys(ChannelOrder order) {
  std::vector<std::wstring> keys;
  keys.reserve(kChannelsMostStableFirst.size());
  for (const std::wstring_view channel : kChannelsMostStableFirst) {
    keys.push_back(std::wstring(kClientState) + std::wstring(channel));
  }
  if (order == ChannelOrder::least_stable_first) {
    std::reverse(keys.begin(), keys.end());
  }
  return keys;
}

}  // namespace nib::win32
