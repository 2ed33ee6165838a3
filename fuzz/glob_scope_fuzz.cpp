// libFuzzer target: the label and URL glob and the scope walk. Input: a pattern, a NUL, a text.
// With classes off the matcher must agree with a plain recursive reading of the rules (pattern
// and text read as characters, each a whole UTF-8 sequence or one byte that starts none; "*" any
// run of characters, "?" one character, any other character itself); with classes on it must
// simply end. In the scope walk a target that a deny entry matches is never admitted, whatever
// the allow entries hold.
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "nib/acl/glob.h"
#include "nib/acl/scope_walk.h"
#include "nib/text/utf8.h"

namespace {

std::size_t character_length(std::string_view text) {
  const std::size_t length = nib::utf8_sequence_length(text, 0);
  return length == 0 ? 1 : length;
}

// The plain reading, memoised over (pattern position, text position) so that runs of "*" stay
// cheap: the same question is answered once.
class ReferenceMatch {
 public:
  ReferenceMatch(std::string_view pattern, std::string_view text)
      : pattern_(pattern), text_(text), memo_((pattern.size() + 1) * (text.size() + 1), -1) {}

  bool operator()(std::size_t p = 0, std::size_t t = 0) {
    signed char& known = memo_[p * (text_.size() + 1) + t];
    if (known < 0) {
      known = static_cast<signed char>(decide(p, t));
    }
    return known != 0;
  }

 private:
  bool decide(std::size_t p, std::size_t t) {
    if (p == pattern_.size()) {
      return t == text_.size();
    }
    if (pattern_[p] == '*') {
      for (std::size_t u = t;; u += character_length(text_.substr(u))) {
        if ((*this)(p + 1, u)) {
          return true;
        }
        if (u >= text_.size()) {
          return false;
        }
      }
    }
    if (t == text_.size()) {
      return false;
    }
    if (pattern_[p] == '?') {
      return (*this)(p + 1, t + character_length(text_.substr(t)));
    }
    const std::size_t length = character_length(pattern_.substr(p));
    return character_length(text_.substr(t)) == length &&
           text_.substr(t, length) == pattern_.substr(p, length) && (*this)(p + length, t + length);
  }

  std::string_view pattern_;
  std::string_view text_;
  std::vector<signed char> memo_;
};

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
  fuzz::require(matched == ReferenceMatch(pattern, text)(), "glob disagrees with the reference");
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
