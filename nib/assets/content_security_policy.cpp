#include "nib/assets/content_security_policy.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "nib/text/ascii_case.h"

namespace nib {
namespace {

struct Directive {
  std::string name;  // lower case
  std::string value;
};

constexpr std::string_view policy_space = " \t\n\f\r";

std::string_view trim(std::string_view text) {
  const std::size_t start = text.find_first_not_of(policy_space);
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(policy_space);
  return text.substr(start, end - start + 1);
}

std::vector<Directive> parse(std::string_view policy) {
  std::vector<Directive> directives;
  while (!policy.empty()) {
    const std::size_t end = std::min(policy.find(';'), policy.size());
    const std::string_view item = trim(policy.substr(0, end));
    policy.remove_prefix(std::min(end + 1, policy.size()));
    if (item.empty()) continue;
    const std::size_t name_end = std::min(item.find_first_of(policy_space), item.size());
    directives.push_back(
        {ascii_lower(item.substr(0, name_end)), std::string(trim(item.substr(name_end)))});
  }
  return directives;
}

// Returns the first of several directives with the same name. The pointer may dangle after the
// next push_back on the vector.
Directive* find(std::vector<Directive>& directives, std::string_view name) {
  const auto it = std::find_if(directives.begin(), directives.end(),
                               [name](const Directive& d) { return d.name == name; });
  return it == directives.end() ? nullptr : &*it;
}

void add_sources(std::vector<Directive>& directives, std::string_view name,
                 const std::vector<std::string_view>& sources) {
  if (sources.empty()) return;
  Directive* directive = find(directives, name);
  if (directive == nullptr) {
    // The fallback's sources are copied into the new element before the vector grows. With
    // "default-src 'self'" and one script hash H the result is "default-src 'self'; script-src
    // 'self' H".
    const Directive* fallback = find(directives, "default-src");
    directives.push_back({std::string(name), fallback ? fallback->value : std::string()});
    directive = &directives.back();
  }
  for (const std::string_view source : sources) {
    if (!directive->value.empty()) directive->value += ' ';
    directive->value += source;
  }
}

}  // namespace

std::string add_policy_hashes(std::string_view policy, std::span<const PolicyHash> hashes) {
  std::vector<Directive> directives = parse(policy);
  std::vector<std::string_view> scripts;
  std::vector<std::string_view> styles;
  for (const PolicyHash& hash : hashes) {
    (hash.kind == PolicyHashKind::script_source ? scripts : styles).push_back(hash.text);
  }
  add_sources(directives, "script-src", scripts);
  add_sources(directives, "style-src", styles);

  std::string out;
  for (const Directive& directive : directives) {
    if (!out.empty()) out += "; ";
    out += directive.name;
    if (!directive.value.empty()) out += ' ' + directive.value;
  }
  return out;
}

}  // namespace nib
