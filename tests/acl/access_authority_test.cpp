/*
 * Checks the verdicts and scopes that AccessAuthority::resolve gives for a command key, a window
 * label, a web-view label and an origin. Several tests run on the access data compiled into
 * quillmere; others build small tables by hand for situations that data does not contain, such as
 * declared own commands or too many entries under one key. The last test covers ConstMap, which
 * must reject badly ordered keys when it is built.
 */
#include "nib/acl/access_authority.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "capabilities/compiled_access.h"
#include "nib/acl/access_messages.h"
#include "nib/acl/command_key.h"

namespace nib::acl {
namespace {

constexpr Origin kLocal{OriginKind::local, ""};
constexpr Origin kHostedApp{OriginKind::remote, "https://app.quillmere.example/workspace"};

// Each caller gets its own authority, built afresh from the same compiled catalogue and grants.
AccessAuthority compiled_authority() {
  return AccessAuthority(quillmere::permission_catalogue(), quillmere::resolved_access());
}

// One call and its expected outcome: the first four fields are the arguments of resolve(), in its
// order.
struct CallCase {
  std::string_view key;
  std::string_view window;
  std::string_view webview;
  Origin origin;
  Verdict verdict;
};

// Many rows change a single argument of an admitted call, which shows that this argument decides.
// The first two rows, for example, differ in the origin alone and go from admitted to refused.
constexpr CallCase kCalls[] = {
    // the grant serves local pages only
    {"plugin:window|title", "main", "main", kLocal, Verdict::admitted},
    {"plugin:window|title", "main", "main", kHostedApp, Verdict::refused},
    {"plugin:opener|open_url", "main", "main", kHostedApp, Verdict::refused},
    // commands outside the default sets
    {"plugin:window|set_title", "main", "main", kLocal, Verdict::refused},
    {"plugin:window|start_dragging", "main", "main", kLocal, Verdict::refused},
    {"plugin:opener|open_path", "main", "main", kLocal, Verdict::refused},
    {"plugin:window|internal_toggle_maximize", "main", "main", kLocal, Verdict::admitted},
    {"plugin:window|nonexistent", "main", "main", kLocal, Verdict::refused},
    // keys compare byte for byte
    {"plugin:window|Title", "main", "main", kLocal, Verdict::refused},
    {"plugin:Window|title", "main", "main", kLocal, Verdict::refused},
    {"plugin:window|title ", "main", "main", kLocal, Verdict::refused},
    {"plugin:window|", "main", "main", kLocal, Verdict::refused},
    {"plugin:", "main", "main", kLocal, Verdict::refused},
    // only the window label decides: no grant names a web view
    {"plugin:window|title", "Main", "main", kLocal, Verdict::refused},
    {"plugin:window|title", "main2", "main", kLocal, Verdict::refused},
    {"plugin:window|title", "other", "main", kLocal, Verdict::refused},
    {"plugin:window|title", "main", "anything", kLocal, Verdict::admitted},
    // granted although no tray service exists; the channel reports that afterwards
    {"plugin:tray|new", "main", "main", kLocal, Verdict::admitted},
    // exempt from the test: the channel-data fetch and the application's own commands (a key
    // that does not start with "plugin:" exactly, whatever else it looks like)
    {kChannelFetchKey, "other", "other", kHostedApp, Verdict::exempt},
    {"save_note", "other", "other", kHostedApp, Verdict::exempt},
    {"Plugin:window|title", "main", "main", kHostedApp, Verdict::exempt},
    {"", "main", "main", kHostedApp, Verdict::exempt},
};

TEST(AccessAuthority, DecidesCallsAgainstTheCompiledGrants) {
  const auto authority = compiled_authority();
  for (const auto& c : kCalls) {
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the streamed text
    // tells which row failed.
    EXPECT_EQ(authority.resolve(c.key, c.window, c.webview, c.origin).verdict(), c.verdict)
        << c.key << " window " << c.window << " webview " << c.webview << " from "
        << (c.origin.kind == OriginKind::local ? "local" : c.origin.url);
  }
}

// Starts from one admitted call per key and then spoils it in three ways: the hosted origin,
// another window label, and empty labels. An empty window label must match no grant instead of
// acting as a wildcard. The number of keys is not checked here but in the CompiledGrants tests.
TEST(AccessAuthority, EveryGrantedKeyIsLocalAndMainWindowOnly) {
  const auto authority = compiled_authority();
  for (const auto& [key, entries] : authority.record().grants) {
    EXPECT_EQ(authority.resolve(key, "main", "main", kLocal).verdict(), Verdict::admitted) << key;
    EXPECT_EQ(authority.resolve(key, "main", "main", kHostedApp).verdict(), Verdict::refused)
        << key;
    EXPECT_EQ(authority.resolve(key, "settings", "main", kLocal).verdict(), Verdict::refused)
        << key;
    EXPECT_EQ(authority.resolve(key, "", "", kLocal).verdict(), Verdict::refused) << key;
  }
}

// Compares a command whose namespace has a global scope with one whose namespace has none. The
// scope belongs to the namespace "opener", not to the single command, and its four allow entries
// are the URL patterns listed in the CompiledGrants tests.
TEST(AccessAuthority, AdmittedCallsCarryTheirNamespacesGlobalScope) {
  const auto authority = compiled_authority();
  const auto open_url = authority.resolve("plugin:opener|open_url", "main", "main", kLocal);
  ASSERT_EQ(open_url.verdict(), Verdict::admitted);
  EXPECT_EQ(open_url.scopes().admitted_entry_count(), 1U);
  // The next check dereferences this pointer, so a null must end the test here.
  ASSERT_NE(open_url.scopes().global_scope(), nullptr);
  EXPECT_EQ(open_url.scopes().global_scope()->allow.size(), 4U);

  // The namespace "window" has no global scope and the grant entry for this key has no scope
  // number, so the visitor must not be called even once, although the call itself is admitted.
  const auto title = authority.resolve("plugin:window|title", "main", "main", kLocal);
  EXPECT_EQ(title.scopes().global_scope(), nullptr);
  int visited = 0;
  title.scopes().for_each_scope([&](const Scope&) { ++visited; });
  EXPECT_EQ(visited, 0);
}

TEST(AccessAuthority, FailureTextsNameTheCommandOrService) {
  EXPECT_EQ(not_allowed_by_acl_text("plugin:window|set_title"),
            "Command plugin:window|set_title not allowed by ACL");
  EXPECT_EQ(command_not_found_text("save_note"), "Command save_note not found");
  // The short name is the part between "plugin:" and the bar, here "tray". value() throws if no
  // name was found, which fails the test.
  EXPECT_EQ(plugin_not_found_text(plugin_short_name("plugin:tray|new").value()),
            "plugin tray not found");
  // Neither a key without the prefix nor a key without the bar yields a short name.
  EXPECT_FALSE(plugin_short_name("save_note").has_value());
  EXPECT_FALSE(plugin_short_name("plugin:tray").has_value());
}

// With the own-commands flag set, keys without "plugin:" go through the tables like any other.
TEST(AccessAuthority, TestsOwnCommandsWhenTheApplicationDeclaresThem) {
  static constexpr std::string_view kMain[] = {"main"};
  static constexpr GrantEntry kLocalMain[] = {{std::nullopt, kMain, {}, {OriginKind::local, ""}}};
  static constexpr GrantTable::Entry kGrants[] = {{"save_note", kLocalMain}};
  // The catalogue is empty, so the expected verdicts rest on the one grant and the flag. Under the
  // compiled data, where the flag is false, "save_note" is exempt even from the hosted
  // application; here it is admitted for a local page of "main" and refused for the hosted one.
  const AccessAuthority authority(
      Catalogue(), ResolvedAccess{.grants = GrantTable(kGrants), .declares_own_commands = true});
  EXPECT_EQ(authority.resolve("save_note", "main", "main", kLocal).verdict(), Verdict::admitted);
  EXPECT_EQ(authority.resolve("save_note", "main", "main", kHostedApp).verdict(), Verdict::refused);
  // A key found in no table is refused once the flag is set, where it would otherwise be exempt.
  EXPECT_EQ(authority.resolve("delete_note", "main", "main", kLocal).verdict(), Verdict::refused);
  // The channel-data fetch stays exempt whatever the flag says, for a window and origin that no
  // grant names.
  EXPECT_EQ(authority.resolve(kChannelFetchKey, "x", "x", kHostedApp).verdict(), Verdict::exempt);
}

TEST(AccessAuthority, RefusesRecordsItCannotTellEntriesApartIn) {
  // The parentheses ask for a count of default-built entries, one more than the limit. The limit
  // must be enforced by the constructor, before any call is resolved.
  static const std::vector<GrantEntry> kMany(CallScopes::kMaxEntriesPerKey + 1);
  const GrantTable::Entry grants[] = {{"plugin:x|y", kMany}};
  EXPECT_THROW(AccessAuthority(Catalogue(), ResolvedAccess{.grants = GrantTable(grants)}),
               std::invalid_argument);
}

// Keys must rise strictly: "b" before "a" breaks the order, and "a" twice fails because equal
// neighbours do not rise.
TEST(ConstMap, RejectsKeysOutOfOrderOrRepeated) {
  const KeyedEntry<std::string_view, int> unordered[] = {{"b", 1}, {"a", 2}};
  const KeyedEntry<std::string_view, int> repeated[] = {{"a", 1}, {"a", 2}};
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_THROW((ConstMap<std::string_view, int>(unordered)), std::invalid_argument);
  EXPECT_THROW((ConstMap<std::string_view, int>(repeated)), std::invalid_argument);
}

}  // namespace
}  // namespace nib::acl
