#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace nib::acl {

// Which program a scope entry lets a call name (the call's optional "with" argument).
enum class ProgramRuleKind {
  absent,  // no rule: only calls that name no program
  any,     // rule true: any program, or none
  none,    // rule false: no call at all
  exact,   // rule text: only calls naming exactly `program`
};

struct ProgramRule {
  ProgramRuleKind kind = ProgramRuleKind::absent;
  std::string_view program{};  // only for ProgramRuleKind::exact
};

enum class ScopeEntryKind { url, path };

// One entry of a scope list: a URL glob pattern or a path, each with its program rule.
struct ScopeEntry {
  ScopeEntryKind kind = ScopeEntryKind::url;
  std::string_view target{};  // the URL pattern or the path
  ProgramRule program{};
};

struct Scope {
  std::span<const ScopeEntry> allow{};
  std::span<const ScopeEntry> deny{};
};

// True when `rule` admits a call that names `program` (nothing when the call names none).
inline bool program_rule_admits(const ProgramRule& rule, std::optional<std::string_view> program) {
  switch (rule.kind) {
    case ProgramRuleKind::absent:
      return !program.has_value();
    case ProgramRuleKind::any:
      return true;
    case ProgramRuleKind::none:
      return false;
    case ProgramRuleKind::exact:
      return program.has_value() && *program == rule.program;
  }
  return false;
}

}  // namespace nib::acl
