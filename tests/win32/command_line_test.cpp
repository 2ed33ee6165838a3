#include "nib/win32/system/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nib::win32 {
namespace {

// Splits a command line as the Microsoft C runtime does for argv[1...]: 2n backslashes before a
// quote give n backslashes and toggle quoting; 2n+1 give n backslashes and a literal quote;
// backslashes before anything else stay as they are; blanks outside quotes separate arguments.
std::vector<std::wstring> split_like_the_c_runtime(const std::wstring& line) {
  std::vector<std::wstring> arguments;
  std::wstring current;
  bool in_argument = false;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size();) {
    const wchar_t c = line[i];
    if ((c == L' ' || c == L'\t') && !quoted) {
      if (in_argument) arguments.push_back(current);
      current.clear();
      in_argument = false;
      ++i;
      continue;
    }
    in_argument = true;
    if (c == L'\\') {
      std::size_t count = 0;
      while (i < line.size() && line[i] == L'\\') {
        ++count;
        ++i;
      }
      if (i < line.size() && line[i] == L'"') {
        current.append(count / 2, L'\\');
        if (count % 2 == 1) {
          current.push_back(L'"');
          ++i;
        }
      } else {
        current.append(count, L'\\');
      }
      continue;
    }
    if (c == L'"') {
      quoted = !quoted;
      ++i;
      continue;
    }
    current.push_back(c);
    ++i;
  }
  if (in_argument) arguments.push_back(current);
  return arguments;
}

TEST(CommandLine, QuotesOnlyWhatNeedsIt) {
  const struct {
    std::wstring argument;
    std::wstring quoted;
  } cases[] = {
      {L"https://example.com/a?b=c", L"https://example.com/a?b=c"},
      {L"C:\\Program Files\\Browser\\browser.exe", L"\"C:\\Program Files\\Browser\\browser.exe\""},
      {L"", L"\"\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"back\\slash", L"back\\slash"},
      {L"trailing slash\\", L"\"trailing slash\\\\\""},
      {L"a\\\"b", L"\"a\\\\\\\"b\""},
      {L"tab\there", L"\"tab\there\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quote_command_line_argument(c.argument), c.quoted);
  }
}

TEST(CommandLine, EveryArgumentSurvivesTheRuntimesSplitting) {
  const std::vector<std::wstring> arguments = {
      L"C:\\Program Files\\Browser\\browser.exe",
      L"https://example.com/?q=\"quoted\" words",
      L"C:\\folder with space\\",
      L"\\\\server\\share\\",
      L"\\\"",
      L"",
      L"plain",
      L"ends with two backslashes\\\\",
      L"\"",
  };
  EXPECT_EQ(split_like_the_c_runtime(command_line(arguments)), arguments);
}

}  // namespace
}  // namespace nib::win32
