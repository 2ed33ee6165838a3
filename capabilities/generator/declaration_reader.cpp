/*
 * Turns one JSON declaration file into the plain structs of declarations.h and stops at the first
 * fault with a DeclarationError. Both entry points parse the whole file, then wrap each JSON
 * object they descend into in an ObjectReader, which rejects unknown fields before a value is
 * read. The readers only refer to the parsed document, so it stays a local of the entry point
 * until the structs hold their copies. Entry labels grow on the way down, so a fault deep in a
 * scope list still names its place.
 */
#include "capabilities/generator/declaration_reader.h"

#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <utility>

#include "capabilities/generator/declaration_error.h"

namespace quillmere::acl_gen {
namespace {

using nlohmann::json;

// Reads the fields of one JSON object, reporting faults against `file` and `entry`.
class ObjectReader {
 public:
  // Keeps a reference to `object`, which must outlive the reader; the two label texts are owned.
  // The checks can call fail() here because file_ and entry_ are initialized before the body runs.
  ObjectReader(const json& object, std::string file, std::string entry,
               std::initializer_list<std::string_view> known_fields)
      : object_(object), file_(std::move(file)), entry_(std::move(entry)) {
    if (!object_.is_object()) {
      fail("must be a JSON object");
    }
    // A known field need not be read later: "description" passes this check and its value is
    // dropped.
    for (const auto& [name, value] : object_.items()) {
      bool known = false;
      for (const auto field : known_fields) {
        known = known || field == name;
      }
      if (!known) {
        fail("unknown field \"" + name + "\"");
      }
    }
  }

  // A field set to null counts as present, so `"scope": null` is reported as not being an object
  // rather than treated as absent.
  bool has(const std::string& name) const { return object_.contains(name); }
  // at() throws the JSON library's own exception for a missing field, without file or entry, so
  // callers test has() first.
  const json& raw(const std::string& name) const { return object_.at(name); }

  std::string text(const std::string& name) const {
    if (!has(name)) {
      fail("missing field \"" + name + "\"");
    }
    const json& value = object_.at(name);
    if (!value.is_string()) {
      fail("field \"" + name + "\" must be a text");
    }
    return value.get<std::string>();
  }

  std::vector<std::string> texts(const std::string& name) const {
    std::vector<std::string> result;
    // An absent field gives the same result as an empty list; callers that need at least one text
    // check for that themselves.
    if (!has(name)) {
      return result;
    }
    const json& value = object_.at(name);
    if (!value.is_array()) {
      fail("field \"" + name + "\" must be a list of texts");
    }
    for (const json& item : value) {
      if (!item.is_string()) {
        fail("field \"" + name + "\" must be a list of texts, found " + item.dump());
      }
      result.push_back(item.get<std::string>());
    }
    return result;
  }

  // The result refers either into the document or to the shared static empty array, so callers can
  // loop over it without testing for absence.
  const json& list(const std::string& name) const {
    static const json kEmpty = json::array();
    if (!has(name)) {
      return kEmpty;
    }
    const json& value = object_.at(name);
    if (!value.is_array()) {
      fail("field \"" + name + "\" must be a list");
    }
    return value;
  }

  [[noreturn]] void fail(const std::string& problem) const {
    throw DeclarationError(file_, entry_, problem);
  }

  const std::string& file() const { return file_; }
  const std::string& entry() const { return entry_; }

 private:
  const json& object_;
  std::string file_;
  std::string entry_;
};

json parse_file(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw DeclarationError(file, "file", "cannot be opened");
  }
  std::stringstream content;
  // An empty file leaves `content` empty, and the parser then rejects the empty text as invalid
  // JSON.
  content << in.rdbuf();
  try {
    return json::parse(content.str());
  } catch (const json::parse_error& error) {
    throw DeclarationError(file, "file", std::string("is not valid JSON: ") + error.what());
  }
}

ScopeEntryDecl read_scope_entry(const json& value, const std::string& file,
                                const std::string& entry) {
  const ObjectReader reader(value, file, entry, {"url", "path", "app"});
  ScopeEntryDecl decl;
  // Equal answers mean both fields are present or both are missing; each case is a fault.
  if (reader.has("url") == reader.has("path")) {
    reader.fail("a scope entry needs exactly one of \"url\" and \"path\"");
  }
  decl.kind = reader.has("url") ? ScopeEntryDecl::Kind::url : ScopeEntryDecl::Kind::path;
  decl.target = reader.text(reader.has("url") ? "url" : "path");
  // Without "app" the program stays Program::absent, which is kept distinct from an explicit false
  // (Program::none).
  if (reader.has("app")) {
    const json& app = reader.raw("app");
    if (app.is_boolean()) {
      decl.program = app.get<bool>() ? ScopeEntryDecl::Program::any : ScopeEntryDecl::Program::none;
    } else if (app.is_string()) {
      decl.program = ScopeEntryDecl::Program::exact;
      decl.exact_program = app.get<std::string>();
    } else {
      reader.fail("\"app\" must be true, false or a program name");
    }
  }
  return decl;
}

// Labels count from zero within each list: the second allow entry of permission "open" is reported
// as `permission "open" scope allow[1]`.
std::vector<ScopeEntryDecl> read_scope_list(const ObjectReader& scope, const std::string& name) {
  std::vector<ScopeEntryDecl> entries;
  const json& list = scope.list(name);
  for (std::size_t i = 0; i < list.size(); ++i) {
    entries.push_back(read_scope_entry(list[i], scope.file(),
                                       scope.entry() + " " + name + "[" + std::to_string(i) + "]"));
  }
  return entries;
}

PermissionDecl read_permission(const json& value, const std::string& file, std::size_t index) {
  std::string entry = "permissions[" + std::to_string(index) + "]";
  // Runs before the ObjectReader exists, so it tests each step itself. A missing or mistyped
  // identifier keeps the index label, and the reader then reports the fault under it.
  if (value.is_object() && value.contains("identifier") && value.at("identifier").is_string()) {
    entry = "permission \"" + value.at("identifier").get<std::string>() + "\"";
  }
  const ObjectReader reader(value, file, entry,
                            {"identifier", "description", "allow", "deny", "scope"});
  PermissionDecl decl;
  decl.identifier = reader.text("identifier");
  decl.allowed_commands = reader.texts("allow");
  decl.denied_commands = reader.texts("deny");
  if (reader.has("scope")) {
    const ObjectReader scope(reader.raw("scope"), file, entry + " scope", {"allow", "deny"});
    decl.scope = ScopeDecl{read_scope_list(scope, "allow"), read_scope_list(scope, "deny")};
  }
  // A permission that only denies is valid, and so is one with `"scope": {}`, because the optional
  // then holds a ScopeDecl even though both its lists are empty.
  if (decl.allowed_commands.empty() && decl.denied_commands.empty() && !decl.scope) {
    reader.fail("a permission must allow or deny a command or carry a scope");
  }
  return decl;
}

SetDecl read_set(const json& value, const std::string& file, std::size_t index) {
  const ObjectReader reader(value, file, "sets[" + std::to_string(index) + "]",
                            {"identifier", "description", "permissions"});
  // Braced initializers are evaluated left to right, so a missing identifier is reported before a
  // fault in the member list. An empty member list is accepted.
  return SetDecl{reader.text("identifier"), reader.texts("permissions")};
}

}  // namespace

NamespaceDecl read_namespace_file(const std::string& file) {
  const json document = parse_file(file);
  const ObjectReader reader(
      document, file, "file",
      {"namespace", "description", "commands", "permissions", "default", "sets"});
  NamespaceDecl decl;
  decl.file = file;
  decl.id = reader.text("namespace");
  decl.commands = reader.texts("commands");
  const json& permissions = reader.list("permissions");
  for (std::size_t i = 0; i < permissions.size(); ++i) {
    decl.permissions.push_back(read_permission(permissions[i], file, i));
  }
  // The default set is written as a bare list and gets its identifier here. `"default": []` yields
  // a set without members, while leaving the field out yields no default set.
  if (reader.has("default")) {
    decl.default_set = SetDecl{"default", reader.texts("default")};
  }
  const json& sets = reader.list("sets");
  for (std::size_t i = 0; i < sets.size(); ++i) {
    decl.sets.push_back(read_set(sets[i], file, i));
  }
  return decl;
}

CapabilityDecl read_capability_file(const std::string& file) {
  const json document = parse_file(file);
  const ObjectReader reader(
      document, file, "capability",
      {"identifier", "description", "windows", "webviews", "context", "permissions"});
  CapabilityDecl decl;
  decl.file = file;
  decl.identifier = reader.text("identifier");
  decl.windows = reader.texts("windows");
  decl.webviews = reader.texts("webviews");
  decl.permissions = reader.texts("permissions");
  if (decl.windows.empty() && decl.webviews.empty()) {
    reader.fail("a capability must name at least one window or web view");
  }
  // The conditional yields a value, not a reference into the document; binding it to `context`
  // keeps that copy alive to the end of the function, as the `remote` reader below needs.
  const json& context = reader.has("context") ? reader.raw("context") : json("local");
  if (context == json("local")) {
    decl.local = true;
  } else if (!context.is_object()) {
    reader.fail("\"context\" must be \"local\" or {\"remote\": [URL patterns]}");
  } else {
    const ObjectReader remote(context, file, "capability context", {"remote"});
    decl.local = false;
    // Both `{}` and `{"remote": []}` arrive here as an empty list and are refused below.
    decl.remote_urls = remote.texts("remote");
    if (decl.remote_urls.empty()) {
      remote.fail("a remote context needs at least one URL pattern");
    }
  }
  return decl;
}

}  // namespace quillmere::acl_gen
