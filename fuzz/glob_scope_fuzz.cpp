// libFuzzer target: the label and URL glob and the scope walk. Input: a pattern, a NUL, a text.
// With classes off the matcher must agree with a plain recursive reading of the rules ("*" any
// run of whole characters, "?" one character, anything else itself); with classes on it must
// simply end. In the scope walk a target that a deny entry matches is never admitted, whatever
// the allow entries hold.
#include <cstdint>
#include <string_view>

#include "fuzz/require.h"
#include "nib/acl/glob.h"
#include "nib/acl/scope_walk.h"
#include "nib/text/utf8.h"

namespace {

std::size_t character_length(std::string_view text) {
  const std::size_t length = nib::utf8_sequence_length(text, 0);
  return length == 0 ? 1 : length;
}

bool reference_match(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) {
    return text.empty();
  }
  if (pattern.front() == '*') {
    for (std::size_t t = 0;; t += character_length(text.substr(t))) {
      if (reference_match(pattern.substr(1), text.substr(t))) {
        return true;
      }
      if (t >= text.size()) {
        return false;
      }
    }
  }
  if (text.empty()) {
    return false;
  }
  if (pattern.front() == '?') {
    return reference_match(pattern.substr(1), text.substr(character_length(text)));
  }
  return pattern.front() == text.front() && reference_match(pattern.substr(1), text.substr(1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  if (split == std::string_view::npos || size > 256) {
    return 0;
  }
  const std::string_view pattern = input.substr(0, split);
  const std::string_view text = input.substr(split + 1);

  const bool matched = nib::acl::glob_match(pattern, text);
  fuzz::require(matched == reference_match(pattern, text), "glob disagrees with the reference");
  (void)nib::acl::glob_match(pattern, text, nib::acl::GlobClasses::on);

  using nib::acl::ScopeEntry;
  using nib::acl::ScopeEntryKind;
  const nib::acl::ProgramRule any{nib::acl::ProgramRuleKind::any, ""};
  const ScopeEntry allow[] = {{ScopeEntryKind::url, "*", any}, {ScopeEntryKind::path, "*", any}};
  const ScopeEntry deny[] = {{ScopeEntryKind::url, pattern, any},
                             {ScopeEntryKind::path, pattern, any}};
  const nib::acl::Scope scope{allow, deny};
  const nib::acl::CallScopes scopes(scope);
  for (const ScopeEntryKind kind : {ScopeEntryKind::url, ScopeEntryKind::path}) {
    fuzz::require(nib::acl::scopes_admit(scopes, kind, text, std::nullopt) == !matched,
                  "the scope walk does not deny first and then allow");
  }
  return 0;
}
