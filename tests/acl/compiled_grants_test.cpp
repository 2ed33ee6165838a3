/*
 * Pins the resolved access record compiled into quillmere: its exact command keys, the form of
 * each grant entry, and the single global scope beside them. The keys are checked twice, against
 * the list written here and against a fresh expansion of the default sets in the permission
 * catalogue. A change to a default set therefore has to reach the record, and this list too if it
 * changes which commands are granted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "capabilities/compiled_access.h"
#include "nib/acl/catalogue.h"
#include "nib/acl/resolved_access.h"

namespace {

using nib::acl::OriginKind;
using nib::acl::ProgramRuleKind;
using nib::acl::ScopeEntryKind;

// Every command that local pages of the main window may call, namespace by namespace.
constexpr std::string_view kGrantedKeys[] = {
    "plugin:app|bundle_type",
    "plugin:app|identifier",
    "plugin:app|name",
    "plugin:app|version",
    "plugin:app|nib_version",
    "plugin:event|emit",
    "plugin:event|emit_to",
    "plugin:event|listen",
    "plugin:event|unlisten",
    "plugin:image|from_bytes",
    "plugin:image|from_path",
    "plugin:image|new",
    "plugin:image|rgba",
    "plugin:image|size",
    "plugin:menu|append",
    "plugin:menu|create_default",
    "plugin:menu|get",
    "plugin:menu|insert",
    "plugin:menu|is_checked",
    "plugin:menu|is_enabled",
    "plugin:menu|items",
    "plugin:menu|new",
    "plugin:menu|popup",
    "plugin:menu|prepend",
    "plugin:menu|remove",
    "plugin:menu|remove_at",
    "plugin:menu|set_accelerator",
    "plugin:menu|set_as_app_menu",
    "plugin:menu|set_as_help_menu_for_nsapp",
    "plugin:menu|set_as_window_menu",
    "plugin:menu|set_as_windows_menu_for_nsapp",
    "plugin:menu|set_checked",
    "plugin:menu|set_enabled",
    "plugin:menu|set_icon",
    "plugin:menu|set_text",
    "plugin:menu|text",
    "plugin:opener|open_url",
    "plugin:opener|reveal_item_in_dir",
    "plugin:path|basename",
    "plugin:path|dirname",
    "plugin:path|extname",
    "plugin:path|is_absolute",
    "plugin:path|join",
    "plugin:path|normalize",
    "plugin:path|resolve",
    "plugin:path|resolve_directory",
    "plugin:resources|close",
    "plugin:tray|get_by_id",
    "plugin:tray|new",
    "plugin:tray|remove_by_id",
    "plugin:tray|set_icon",
    "plugin:tray|set_icon_as_template",
    "plugin:tray|set_menu",
    "plugin:tray|set_show_menu_on_left_click",
    "plugin:tray|set_temp_dir_path",
    "plugin:tray|set_title",
    "plugin:tray|set_tooltip",
    "plugin:tray|set_visible",
    "plugin:webview|get_all_webviews",
    "plugin:webview|internal_toggle_devtools",
    "plugin:webview|webview_position",
    "plugin:webview|webview_size",
    "plugin:window|available_monitors",
    "plugin:window|current_monitor",
    "plugin:window|cursor_position",
    "plugin:window|get_all_windows",
    "plugin:window|inner_position",
    "plugin:window|inner_size",
    "plugin:window|internal_toggle_maximize",
    "plugin:window|is_always_on_top",
    "plugin:window|is_closable",
    "plugin:window|is_decorated",
    "plugin:window|is_enabled",
    "plugin:window|is_focused",
    "plugin:window|is_fullscreen",
    "plugin:window|is_maximizable",
    "plugin:window|is_maximized",
    "plugin:window|is_minimizable",
    "plugin:window|is_minimized",
    "plugin:window|is_resizable",
    "plugin:window|is_visible",
    "plugin:window|monitor_from_point",
    "plugin:window|outer_position",
    "plugin:window|outer_size",
    "plugin:window|primary_monitor",
    "plugin:window|scale_factor",
    "plugin:window|theme",
    "plugin:window|title",
};

// Keeps the record's own iteration order, so comparing the result with a sorted list checks the
// order as well as the content.
std::vector<std::string_view> record_keys() {
  std::vector<std::string_view> keys;
  for (const auto& [key, entries] : quillmere::resolved_access().grants) {
    keys.push_back(key);
  }
  return keys;
}

TEST(CompiledGrants, HoldExactlyTheEightyEightKeysInAscendingByteOrder) {
  std::vector<std::string_view> expected(std::begin(kGrantedKeys), std::end(kGrantedKeys));
  // Checks the list itself first, so a line lost or added here is reported as a wrong count and
  // not as a fault of the record.
  ASSERT_EQ(expected.size(), 88U);
  // The list above is grouped for reading and is not quite in byte order: "nib_version" stands
  // after "version". The record has to be sorted already.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(record_keys(), expected);
}

TEST(CompiledGrants, EveryKeyHasOneLocalEntryForTheMainWindow) {
  for (const auto& [key, entries] : quillmere::resolved_access().grants) {
    // Guards entries[0] below. A failed ASSERT ends the whole test, so later keys are not looked
    // at.
    ASSERT_EQ(entries.size(), 1U) << key;
    const auto& entry = entries[0];
    // No entry points to a scope of its own, in keeping with the empty command_scopes table
    // checked in the next test.
    EXPECT_FALSE(entry.scope_number.has_value()) << key;
    ASSERT_EQ(entry.window_patterns.size(), 1U) << key;
    EXPECT_EQ(entry.window_patterns[0], "main") << key;
    // An empty pattern list sets no condition on the web view: the AccessAuthority tests admit the
    // web-view label "anything" in the window "main".
    EXPECT_TRUE(entry.webview_patterns.empty()) << key;
    EXPECT_EQ(entry.context.kind, OriginKind::local) << key;
  }
}

TEST(CompiledGrants, OtherTablesHoldOnlyTheOpenerGlobalScope) {
  const auto& record = quillmere::resolved_access();
  EXPECT_TRUE(record.refusals.empty());
  EXPECT_TRUE(record.command_scopes.empty());
  // While this is false, the AccessAuthority tests expect keys without "plugin:" to be exempt.
  // Setting it would send the application's own commands through these tables.
  EXPECT_FALSE(record.declares_own_commands);
  // A size of one together with the successful lookup below shows that "opener" is the only
  // namespace with a global scope.
  ASSERT_EQ(record.global_scopes.size(), 1U);
  const auto* opener = record.global_scopes.find("opener");
  ASSERT_NE(opener, nullptr);
  EXPECT_TRUE(opener->deny.empty());
  const std::vector<std::string_view> expected = {"mailto:*", "tel:*", "http://*", "https://*"};
  std::vector<std::string_view> patterns;
  for (const auto& entry : opener->allow) {
    EXPECT_EQ(entry.kind, ScopeEntryKind::url);
    // The entries carry a URL pattern and no rule about the program that opens it.
    EXPECT_EQ(entry.program.kind, ProgramRuleKind::absent);
    patterns.push_back(entry.target);
  }
  // The stored order counts too: the patterns are compared as they come, without sorting.
  EXPECT_EQ(patterns, expected);
}

// Expands the capability's two default sets through the catalogue, independently of the
// generator, and forms keys the way a page names commands.
void expand(const nib::acl::Catalogue& catalogue, std::string_view ns, std::string_view reference,
            std::set<std::string>& keys) {
  // A reference with a colon names its own namespace, and the split is at the last colon because
  // namespaces contain colons themselves: "core:path:default" gives "core:path" and "default". A
  // bare reference such as "allow-open-url" stays in the namespace of the set that listed it.
  if (const auto colon = reference.rfind(':'); colon != std::string_view::npos) {
    ns = reference.substr(0, colon);
    reference = reference.substr(colon + 1);
  }
  const auto* manifest = catalogue.find(ns);
  // ASSERT returns from this call only, so the callers go on with their other members while the
  // failure stays recorded. It also requires a void function, which is why the keys are collected
  // through a reference.
  ASSERT_NE(manifest, nullptr) << ns;
  // A set is expanded member by member through recursion: "core:default" leads to
  // "core:app:default", and that to "allow-version". The recursion ends only because no set leads
  // back to itself.
  if (reference == "default") {
    for (const auto member : manifest->default_set->permissions) {
      expand(catalogue, ns, member, keys);
    }
    return;
  }
  const auto* permission = manifest->permissions.find(reference);
  ASSERT_NE(permission, nullptr) << ns << " " << reference;
  // Keys leave out the "core:" prefix: the command "version" of "core:app" becomes
  // "plugin:app|version", while "opener" is used as it is.
  const std::string short_name(ns.starts_with("core:") ? ns.substr(5) : ns);
  // A permission without commands adds no key. Opener's default set has three members but yields
  // two keys, because allow-default-urls carries only a scope.
  for (const auto command : permission->allowed_commands) {
    keys.insert("plugin:" + short_name + "|" + std::string(command));
  }
}

TEST(CompiledGrants, AreWhatTheTwoDefaultSetsAllow) {
  // The set drops duplicates and sorts by bytes, which is the order the record must have, so the
  // two sequences can be compared directly.
  std::set<std::string> expanded;
  // The namespace argument can be empty because the reference brings its own.
  expand(quillmere::permission_catalogue(), "", "core:default", expanded);
  expand(quillmere::permission_catalogue(), "", "opener:default", expanded);
  const auto keys = record_keys();
  // Both sides become vectors of std::string, since vectors of different element types do not
  // compare.
  EXPECT_EQ(std::vector<std::string>(expanded.begin(), expanded.end()),
            std::vector<std::string>(keys.begin(), keys.end()));
}

// Core:app has 24 permissions, hence 12 commands: five are granted through its default set and the
// other seven are listed here.
TEST(CompiledGrants, LeaveOutTheAppCommandsOutsideItsDefaultSet) {
  const auto& grants = quillmere::resolved_access().grants;
  const auto& app = *quillmere::permission_catalogue().find("core:app");
  for (const std::string command :
       {"app_hide", "app_show", "default_window_icon", "fetch_data_store_identifiers",
        "remove_data_store", "set_app_theme", "set_dock_visibility"}) {
    EXPECT_FALSE(grants.contains("plugin:app|" + command)) << command;
    std::string hyphenated = command;
    std::replace(hyphenated.begin(), hyphenated.end(), '_', '-');
    // Shows that the command really exists in the catalogue, as "allow-app-hide" does for
    // "app_hide". Without this, a misspelt name would pass the check above simply by being
    // unknown.
    EXPECT_TRUE(app.permissions.contains("allow-" + hyphenated)) << command;
  }
}

}  // namespace
