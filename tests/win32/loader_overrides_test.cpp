/*
 * Works out which WebView2 settings a machine's environment variables and policies impose on the
 * program, with a map standing in for the environment and the registry. Each row describes a
 * machine; decide turns it into the two reader functions that loader_overrides calls, and the
 * tests compare the result. The last test covers the step after that, joining added arguments to
 * the program's own.
 */
#include "nib/win32/runtime/loader_overrides.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace nib::win32 {
namespace {

// The policy value name that applies to this program alone; the name * applies to every program.
constexpr std::wstring_view kExe = L"quillmere.exe";
// The closing backslash matters: cutting this prefix off a policy key leaves the bare setting
// name.
constexpr std::wstring_view kKey = L"Software\\Policies\\Microsoft\\Edge\\WebView2\\";

// A machine's variables and policy values: "env:NAME", "HKLM:Setting:value name" and
// "HKCU:Setting:value name".
using Machine = std::map<std::wstring, std::wstring>;

LoaderOverrides decide(const Machine& machine) {
  // An empty value is handed on as an empty string, not as missing, so the rule that empty counts
  // as unset is tested in loader_overrides and not hidden here.
  const auto look = [&machine](const std::wstring& name) -> std::optional<std::wstring> {
    const auto found = machine.find(name);
    return found == machine.end() ? std::nullopt : std::optional(found->second);
  };
  LoaderInputReaders read{
      [look](std::wstring_view variable) { return look(L"env:" + std::wstring(variable)); },
      [look](PolicyRoot root, std::wstring_view key, std::wstring_view name) {
        // Checked before the cut below, which assumes this prefix; under another key the setting
        // name would be a wrong piece of text.
        EXPECT_TRUE(key.starts_with(kKey)) << std::string(key.begin(), key.end());
        const std::wstring setting(key.substr(kKey.size()));
        // For example, the machine root, the key ending in UserDataFolder and the name
        // quillmere.exe become HKLM:UserDataFolder:quillmere.exe.
        return look((root == PolicyRoot::machine ? L"HKLM:" : L"HKCU:") + setting + L":" +
                    std::wstring(name));
      }};
  return loader_overrides(read, kExe);
}

TEST(LoaderOverrides, EachSettingFromItsVariableElseItsPolicyInOrder) {
  const struct {
    const char* what;
    Machine machine;
    std::optional<std::wstring> user_data_folder;
  } cases[] = {
      {"nothing set: the program's own", {}, std::nullopt},
      {"variable", {{L"env:WEBVIEW2_USER_DATA_FOLDER", L"D:\\env"}}, L"D:\\env"},
      {"machine policy for the program",
       {{L"HKLM:UserDataFolder:quillmere.exe", L"D:\\m"}},
       L"D:\\m"},
      {"user policy for every program", {{L"HKCU:UserDataFolder:*", L"D:\\u"}}, L"D:\\u"},
      {"the variable before any policy",
       {{L"env:WEBVIEW2_USER_DATA_FOLDER", L"D:\\env"}, {L"HKLM:UserDataFolder:*", L"D:\\m"}},
       L"D:\\env"},
      {"an empty variable counts as unset",
       {{L"env:WEBVIEW2_USER_DATA_FOLDER", L""}, {L"HKCU:UserDataFolder:quillmere.exe", L"D:\\u"}},
       L"D:\\u"},
      {"machine before user",
       {{L"HKLM:UserDataFolder:quillmere.exe", L"D:\\m"},
        {L"HKCU:UserDataFolder:quillmere.exe", L"D:\\u"}},
       L"D:\\m"},
      {"the program's own name before every program's",
       {{L"HKLM:UserDataFolder:*", L"D:\\all"}, {L"HKLM:UserDataFolder:quillmere.exe", L"D:\\m"}},
       L"D:\\m"},
      {"a machine policy for every program before a user's for this one",
       {{L"HKLM:UserDataFolder:*", L"D:\\all"}, {L"HKCU:UserDataFolder:quillmere.exe", L"D:\\u"}},
       L"D:\\all"},
      {"another program's value is not this one's",
       {{L"HKLM:UserDataFolder:other.exe", L"D:\\o"}},
       std::nullopt},
      {"an empty policy value counts as unset",
       {{L"HKLM:UserDataFolder:quillmere.exe", L""}, {L"HKCU:UserDataFolder:*", L"D:\\u"}},
       L"D:\\u"},
      {"another setting's value moves nothing",
       {{L"HKLM:BrowserExecutableFolder:*", L"D:\\b"}},
       std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decide(c.machine).user_data_folder, c.user_data_folder) << c.what;
  }
}

TEST(LoaderOverrides, TheFourSettingsAreReadApart) {
  const LoaderOverrides overrides = decide({
      {L"env:WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", L"C:\\fixed"},
      {L"HKCU:UserDataFolder:quillmere.exe", L"D:\\data"},
      {L"env:WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS", L"--lang=de"},
      {L"HKLM:AdditionalBrowserArguments:*", L"--from-policy"},
      {L"HKLM:ReleaseChannelPreference:quillmere.exe", L"1"},
  });
  EXPECT_EQ(overrides.browser_folder, L"C:\\fixed");
  EXPECT_EQ(overrides.user_data_folder, L"D:\\data");
  // The policy's --from-policy is dropped, not appended: one source supplies the whole setting.
  EXPECT_EQ(overrides.added_arguments, L"--lang=de");
  EXPECT_EQ(overrides.channels, ChannelOrder::least_stable_first);

  // Above, the browser folder and the arguments came from variables; here each comes from a
  // policy.
  EXPECT_EQ(decide({{L"HKLM:BrowserExecutableFolder:quillmere.exe", L"C:\\pinned"}}).browser_folder,
            L"C:\\pinned");
  EXPECT_EQ(decide({{L"HKCU:AdditionalBrowserArguments:*", L"--x"}}).added_arguments, L"--x");
}

TEST(LoaderOverrides, OnlyAPreferenceOfOneTurnsTheChannelSearchRound) {
  const struct {
    Machine machine;
    // Both 0 and 2 keep the stable channel first. A variable of 0 is still a set value, unlike an
    // empty one, so it hides the policy's 1.
    ChannelOrder order;
  } cases[] = {
      {{}, ChannelOrder::most_stable_first},
      {{{L"env:WEBVIEW2_RELEASE_CHANNEL_PREFERENCE", L"1"}}, ChannelOrder::least_stable_first},
      {{{L"env:WEBVIEW2_RELEASE_CHANNEL_PREFERENCE", L"0"}}, ChannelOrder::most_stable_first},
      {{{L"env:WEBVIEW2_RELEASE_CHANNEL_PREFERENCE", L"2"}}, ChannelOrder::most_stable_first},
      {{{L"env:WEBVIEW2_RELEASE_CHANNEL_PREFERENCE", L"0"},
        {L"HKLM:ReleaseChannelPreference:*", L"1"}},
       ChannelOrder::most_stable_first},
      {{{L"HKCU:ReleaseChannelPreference:*", L"1"}}, ChannelOrder::least_stable_first},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decide(c.machine).channels, c.order) << c.machine.size();
  }
  const auto stable_first = runtime_channel_keys(ChannelOrder::most_stable_first);
  // An assertion that stops the test, because front() on an empty list is undefined.
  ASSERT_EQ(stable_first.size(), 4U);
  EXPECT_EQ(
      stable_first.front(),
      L"SOFTWARE\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}");
  const auto canary_first = runtime_channel_keys(ChannelOrder::least_stable_first);
  // Reading one list backwards must give the other, so both orders hold the same four keys.
  EXPECT_EQ(std::vector(canary_first.rbegin(), canary_first.rend()), stable_first);
}

TEST(LoaderOverrides, AddedArgumentsFollowTheProgramsOwn) {
  // Absent and empty additions both leave the program's arguments as they are. The joining blank
  // appears only when both sides have text, so neither a leading nor a trailing one is left.
  EXPECT_EQ(with_added_arguments(L"--own --two", std::nullopt), L"--own --two");
  EXPECT_EQ(with_added_arguments(L"--own", L"--added=1 --more"), L"--own --added=1 --more");
  EXPECT_EQ(with_added_arguments(L"", L"--added"), L"--added");
  EXPECT_EQ(with_added_arguments(L"--own", L""), L"--own");
}

}  // namespace
}  // namespace nib::win32
