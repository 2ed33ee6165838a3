#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nib::win32 {

// The inputs Microsoft's WebView2 loader documents, decided here for the program that starts the
// engine without that loader. Pure text handling: the Windows calls that read them are the
// caller's (webview2_runtime.cpp).

enum class PolicyRoot { machine, user };  // HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER

// Readers of the two sources; each gives nothing for a value that is missing, empty or of a type
// it cannot read as text. `policy` reads the value named `value_name` of the key `key` (below
// the root) as text, a DWORD as its decimal digits.
struct LoaderInputReaders {
  std::function<std::optional<std::wstring>(std::wstring_view variable)> environment;
  std::function<std::optional<std::wstring>(PolicyRoot root, std::wstring_view key,
                                            std::wstring_view value_name)>
      policy;
};

// Which runtime channel is looked for first: the runtime itself, then Beta, Dev and Canary, or
// the other way round.
enum class ChannelOrder { most_stable_first, least_stable_first };

// What the environment and the policies change in how the engine is started. Each setting is
// taken from its environment variable when that is set, otherwise from its policy value:
// per machine before per user, and in each the value named after the executable before the one
// named "*" (every application).
struct LoaderOverrides {
  std::optional<std::wstring> browser_folder;    // a fixed-version runtime to start instead
  std::optional<std::wstring> user_data_folder;  // in place of the program's own
  std::optional<std::wstring> added_arguments;   // after the program's own browser arguments
  ChannelOrder channels = ChannelOrder::most_stable_first;
};

// `executable_name` is the running program's file name ("quillmere.exe").
LoaderOverrides loader_overrides(const LoaderInputReaders& read, std::wstring_view executable_name);

// The program's own browser arguments followed by the added ones, one space between.
std::wstring with_added_arguments(std::wstring_view own, const std::optional<std::wstring>& added);

// The EdgeUpdate client-state keys (below HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER, 32-bit view)
// of the runtime's channels, in the order they are searched.
std::vector<std::wstring> runtime_channel_keys(ChannelOrder order);

}  // namespace nib::win32
