/*
 * Checks the declared namespaces, builds the catalogue from them and resolves names against it.
 * Within a namespace the command permissions are added first, then the declared permissions, then
 * the sets, because each step checks for clashes with what the earlier ones stored. Set members
 * are followed only after every namespace is in place, since a member may name a namespace
 * declared later. The first problem throws a DeclarationError with the file and entry, so a partly
 * built catalogue is not returned.
 */
#include "capabilities/generator/catalogue_model.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "capabilities/generator/declaration_error.h"

namespace quillmere::acl_gen {
namespace {

// Compares ASCII ranges directly, so the answer does not depend on the locale.
bool is_lower_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Words of lower-case letters and digits joined by single `separator`s, the text starting with a
// letter; `inner` characters are also allowed inside a word (not first, not last).
bool is_joined_words(std::string_view text, char separator, std::string_view inner = {}) {
  std::size_t start = 0;
  while (true) {
    // With no separator left, find gives npos and min turns it into the text's end, so the last
    // word takes the same path as the others.
    const std::size_t end = std::min(text.find(separator, start), text.size());
    const std::string_view word = text.substr(start, end - start);
    // An empty word means empty text or a leading, trailing or doubled separator, as in "a__b".
    // Only the first word must start with a letter: "set_2" passes and "2_set" does not.
    if (word.empty() || !is_lower_or_digit(word.front()) || !is_lower_or_digit(word.back()) ||
        (start == 0 && (word.front() < 'a' || word.front() > 'z'))) {
      return false;
    }
    for (const char c : word) {
      if (!is_lower_or_digit(c) && inner.find(c) == std::string_view::npos) {
        return false;
      }
    }
    if (end == text.size()) {
      return true;
    }
    start = end + 1;
  }
}

bool is_namespace_id(const std::string& text) {
  return is_joined_words(text, ':', "-");
}
bool is_command_name(const std::string& text) {
  return is_joined_words(text, '_');
}
// A colon is refused here, which lets resolve_reference split a qualified name at its last colon
// without ambiguity.
bool is_identifier(const std::string& text) {
  return is_joined_words(text, '-');
}

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::string set_entry_name(const SetDecl& set) {
  return set.identifier == "default" ? std::string("default set") : "set " + quoted(set.identifier);
}

// Command names cannot contain hyphens, so two different commands cannot end up with the same
// text.
std::string hyphenated(std::string command) {
  std::replace(command.begin(), command.end(), '_', '-');
  return command;
}

// Each command yields two permissions: set_title gives allow-set-title, which allows it, and
// deny-set-title, which denies it.
void add_command_permissions(const NamespaceDecl& decl, NamespaceModel& model) {
  std::vector<std::string> seen;
  for (const auto& command : decl.commands) {
    const std::string entry = "command " + quoted(command);
    if (!is_command_name(command)) {
      throw DeclarationError(decl.file, entry,
                             "a command name is lower-case words joined by underscores");
    }
    // Needed because emplace below would silently ignore a repeated command.
    if (std::find(seen.begin(), seen.end(), command) != seen.end()) {
      throw DeclarationError(decl.file, entry, "duplicate identifier: the command is listed twice");
    }
    seen.push_back(command);
    model.permissions.emplace(allow_identifier(command),
                              PermissionDecl{allow_identifier(command), {command}, {}, {}});
    model.permissions.emplace(deny_identifier(command),
                              PermissionDecl{deny_identifier(command), {}, {command}, {}});
  }
}

// Both lists may name only commands of the permission's own namespace.
void check_commands_declared(const NamespaceDecl& decl, const PermissionDecl& permission) {
  for (const auto* list : {&permission.allowed_commands, &permission.denied_commands}) {
    for (const auto& command : *list) {
      if (std::find(decl.commands.begin(), decl.commands.end(), command) == decl.commands.end()) {
        throw DeclarationError(decl.file, "permission " + quoted(permission.identifier),
                               "unknown reference: no command " + quoted(command) +
                                   " in namespace " + quoted(decl.id));
      }
    }
  }
}

void add_declared_permissions(const NamespaceDecl& decl, NamespaceModel& model) {
  for (const auto& permission : decl.permissions) {
    const std::string entry = "permission " + quoted(permission.identifier);
    if (!is_identifier(permission.identifier)) {
      throw DeclarationError(decl.file, entry,
                             "an identifier is lower-case words joined by hyphens");
    }
    // Also catches clashes with the generated names: with a command set_title, declaring
    // allow-set-title fails here.
    if (model.permissions.contains(permission.identifier)) {
      throw DeclarationError(decl.file, entry,
                             "duplicate identifier: a permission of that name already exists "
                             "(commands give allow-<command> and deny-<command>)");
    }
    check_commands_declared(decl, permission);
    model.permissions.emplace(permission.identifier, permission);
  }
}

void check_members_unique(const std::string& file, const SetDecl& set) {
  for (auto member = set.members.begin(); member != set.members.end(); ++member) {
    // Searches only the members before this one; find returns `member` itself, the end of that
    // range, when none is equal. Names are compared as written, so a bare and a qualified spelling
    // of one permission both pass, and SetExpander later keeps just one.
    if (std::find(set.members.begin(), member, *member) != member) {
      throw DeclarationError(file, set_entry_name(set) + " entry " + quoted(*member),
                             "duplicate identifier: the set lists it twice");
    }
  }
}

void add_sets(const NamespaceDecl& decl, NamespaceModel& model) {
  model.default_set = decl.default_set;
  if (decl.default_set) {
    check_members_unique(decl.file, *decl.default_set);
  }
  for (const auto& set : decl.sets) {
    const std::string entry = set_entry_name(set);
    check_members_unique(decl.file, set);
    if (!is_identifier(set.identifier)) {
      throw DeclarationError(decl.file, entry,
                             "an identifier is lower-case words joined by hyphens");
    }
    // "default" is reserved for the default set, which is held apart from the named ones.
    if (set.identifier == "default" || model.sets.contains(set.identifier)) {
      throw DeclarationError(decl.file, entry, "duplicate identifier: the set is declared twice");
    }
    // Permissions and sets share one space of names: resolve_reference looks among permissions
    // first, so a set with the same name could not be reached.
    if (model.permissions.contains(set.identifier)) {
      throw DeclarationError(decl.file, entry,
                             "duplicate identifier: a permission has the same identifier");
    }
    model.sets.emplace(set.identifier, set);
  }
}

// The pointers refer into the model, so they hold only while it is left unchanged.
std::vector<const SetDecl*> all_sets(const NamespaceModel& model) {
  std::vector<const SetDecl*> sets;
  if (model.default_set) {
    sets.push_back(&*model.default_set);
  }
  for (const auto& [identifier, set] : model.sets) {
    sets.push_back(&set);
  }
  return sets;
}

// Follows every set through its set members; a set met again while it is still being expanded
// names itself, directly or through others.
void check_no_set_names_itself(const CatalogueModel& catalogue) {
  // A name missing from the map has not been visited; `expanding` means it is on the current path,
  // and `done` that everything below it has been checked.
  enum class State { expanding, done };
  std::map<std::string, State> states;
  std::vector<std::string> path;
  std::function<void(const NamespaceModel&, const SetDecl&)> visit = [&](const NamespaceModel& ns,
                                                                         const SetDecl& set) {
    // Must have the same form as ReferenceTarget::qualified_name(), because the two are compared
    // through `states` and `path`.
    const std::string name = ns.id + ":" + set.identifier;
    states[name] = State::expanding;
    path.push_back(name);
    for (const auto& member : set.members) {
      const std::string entry = set_entry_name(set) + " entry " + quoted(member);
      // Resolving here also reports unknown members of sets that no capability uses.
      const ReferenceTarget target = resolve_reference(catalogue, &ns, member, ns.file, entry);
      if (target.set == nullptr) {
        continue;
      }
      const std::string member_name = target.qualified_name();
      const auto state = states.find(member_name);
      if (state != states.end() && state->second == State::expanding) {
        // Only the part of the path from the repeated set onward is the cycle: with path a, b, c
        // and member b, the message shows b -> c -> b.
        std::string cycle;
        auto start = std::find(path.begin(), path.end(), member_name);
        for (; start != path.end(); ++start) {
          cycle += *start + " -> ";
        }
        throw DeclarationError(ns.file, entry, "a set names itself: " + cycle + member_name);
      }
      // A finished set is skipped, so one shared by several sets is followed once.
      if (state == states.end()) {
        visit(*target.ns, *target.set);
      }
    }
    path.pop_back();
    states[name] = State::done;
  };
  for (const auto& [id, ns] : catalogue.namespaces) {
    for (const SetDecl* set : all_sets(ns)) {
      if (!states.contains(id + ":" + set->identifier)) {
        visit(ns, *set);
      }
    }
  }
}

// Returns null rather than throwing, because one caller treats a missing namespace as an error and
// the other treats a found one as a duplicate.
const NamespaceModel* find_namespace(const CatalogueModel& catalogue, const std::string& id) {
  const auto found = catalogue.namespaces.find(id);
  return found == catalogue.namespaces.end() ? nullptr : &found->second;
}

}  // namespace

// Requires exactly one of `permission` and `set` to be non-null, as resolve_reference leaves it.
std::string ReferenceTarget::qualified_name() const {
  return ns->id + ":" + (permission != nullptr ? permission->identifier : set->identifier);
}

std::string short_name_of(const std::string& namespace_id) {
  // "core:window" becomes "window"; "opener" and plain "core" stay as they are, since neither
  // starts with the prefix.
  constexpr std::string_view kCorePrefix = "core:";
  return namespace_id.starts_with(kCorePrefix) ? namespace_id.substr(kCorePrefix.size())
                                               : namespace_id;
}

std::string allow_identifier(const std::string& command) {
  return "allow-" + hyphenated(command);
}
std::string deny_identifier(const std::string& command) {
  return "deny-" + hyphenated(command);
}

CatalogueModel build_catalogue(const std::vector<NamespaceDecl>& declarations) {
  CatalogueModel catalogue;
  for (const auto& decl : declarations) {
    const std::string entry = "namespace " + quoted(decl.id);
    if (!is_namespace_id(decl.id)) {
      throw DeclarationError(decl.file, entry,
                             "a namespace identifier is lower-case words joined by \":\"");
    }
    if (const auto* other = find_namespace(catalogue, decl.id)) {
      throw DeclarationError(decl.file, entry,
                             "duplicate identifier: also declared in " + other->file);
    }
    NamespaceModel model{decl.file, decl.id, {}, {}, {}};
    add_command_permissions(decl, model);
    add_declared_permissions(decl, model);
    add_sets(decl, model);
    catalogue.namespaces.emplace(decl.id, std::move(model));
  }
  // Has to wait for the whole loop: run earlier, it would reject references to namespaces not yet
  // added.
  check_no_set_names_itself(catalogue);
  return catalogue;
}

ReferenceTarget resolve_reference(const CatalogueModel& catalogue, const NamespaceModel* referrer,
                                  const std::string& reference, const std::string& file,
                                  const std::string& entry) {
  const NamespaceModel* ns = referrer;
  std::string identifier = reference;
  // Splits at the last colon because namespace identifiers contain colons themselves:
  // "core:window:allow-close" gives namespace "core:window" and identifier "allow-close". A name
  // without a colon stays in the referrer's namespace.
  if (const auto colon = reference.rfind(':'); colon != std::string::npos) {
    ns = find_namespace(catalogue, reference.substr(0, colon));
    identifier = reference.substr(colon + 1);
    if (ns == nullptr) {
      throw DeclarationError(
          file, entry, "unknown reference: no namespace " + quoted(reference.substr(0, colon)));
    }
  } else if (ns == nullptr) {
    // Reached when a capability uses a bare name, since capabilities pass no referrer.
    throw DeclarationError(file, entry, "a capability names permissions as namespace:identifier");
  }
  // The target points into the catalogue, which must outlive it. Exactly one of the two null
  // pointers is filled in below, or the function throws.
  ReferenceTarget target{ns, nullptr, nullptr};
  if (const auto permission = ns->permissions.find(identifier);
      permission != ns->permissions.end()) {
    target.permission = &permission->second;
  } else if (identifier == "default" && ns->default_set) {
    target.set = &*ns->default_set;
  } else if (const auto set = ns->sets.find(identifier); set != ns->sets.end()) {
    target.set = &set->second;
  } else {
    throw DeclarationError(file, entry,
                           "unknown reference: namespace " + quoted(ns->id) +
                               " has no permission or set " + quoted(identifier));
  }
  return target;
}

}  // namespace quillmere::acl_gen
