/*
 * Pins the shape of the permission catalogue compiled into quillmere: its namespaces and their
 * sizes, the pairing of allow and deny permissions, the optional fields that stay unset, and the
 * stored order of default sets. The tests walk the one catalogue that
 * quillmere::permission_catalogue() returns and compare it with constants written here, so a
 * deliberate change to the compiled data has to be matched in these constants.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "capabilities/compiled_access.h"
#include "nib/acl/catalogue.h"

namespace {

// One expected namespace and the number of single permissions in it, permission sets not counted.
struct NamespaceCount {
  std::string_view id;
  std::size_t permissions;
};

// The namespaces in ascending byte order, with 2 permissions per command (opener: one more).
constexpr NamespaceCount kNamespaces[] = {
    {"core", 0},          {"core:app", 24},     {"core:event", 8},     {"core:image", 10},
    {"core:menu", 44},    {"core:path", 16},    {"core:resources", 2}, {"core:tray", 22},
    {"core:webview", 36}, {"core:window", 148}, {"opener", 7},
};

const nib::acl::Catalogue& catalogue() {
  return quillmere::permission_catalogue();
}

// The namespace must exist and have a default set, because both are dereferenced without a check.
// The result keeps the stored order, and its views point into the catalogue's text.
std::vector<std::string_view> default_set_of(std::string_view ns) {
  const auto& set = catalogue().find(ns)->default_set->permissions;
  return {set.begin(), set.end()};
}

TEST(CompiledCatalogue, HoldsElevenNamespacesAnd317Permissions) {
  // The sizes must agree before the loop, which uses i to index kNamespaces and would run past its
  // end on a longer catalogue.
  ASSERT_EQ(catalogue().size(), std::size(kNamespaces));
  std::size_t total = 0;
  std::size_t i = 0;
  // Walking both sequences in step checks the order of the namespaces as well as their names.
  for (const auto& [id, manifest] : catalogue()) {
    EXPECT_EQ(id, kNamespaces[i].id);
    EXPECT_EQ(manifest.permissions.size(), kNamespaces[i].permissions) << id;
    total += manifest.permissions.size();
    ++i;
  }
  // The core namespaces add up to 310, two for each of 155 commands. Opener adds 7: three pairs
  // and allow-default-urls.
  EXPECT_EQ(total, 317U);
}

// Command names use underscores and permission identifiers use hyphens: "open_url" becomes
// "open-url".
std::string hyphenated(std::string_view command) {
  std::string text(command);
  std::replace(text.begin(), text.end(), '_', '-');
  return text;
}

// Each permission is the allow or deny half of a pair for one command; opener's
// allow-default-urls is the one exception and carries the URL scope instead.
TEST(CompiledCatalogue, PermissionsAreAllowDenyPairsOfCommands) {
  for (const auto& [ns, manifest] : catalogue()) {
    for (const auto& [identifier, permission] : manifest.permissions) {
      // The map key and the identifier stored in the permission are separate copies of one name
      // and must agree.
      EXPECT_EQ(identifier, permission.identifier);
      if (ns == "opener" && identifier == "allow-default-urls") {
        EXPECT_TRUE(permission.allowed_commands.empty());
        EXPECT_TRUE(permission.denied_commands.empty());
        ASSERT_TRUE(permission.scope_allow.has_value());
        EXPECT_EQ(permission.scope_allow->size(), 4U);
        continue;
      }
      // An identifier without "allow-" is taken for a deny half; if it does not start with "deny-"
      // either, the rebuilt name below will not match. For "allow-open-url" the command is
      // "open_url", the rebuilt name is "allow-open-url" and the partner is "deny-open-url".
      const bool allows = identifier.starts_with("allow-");
      const auto& commands = allows ? permission.allowed_commands : permission.denied_commands;
      const auto& other = allows ? permission.denied_commands : permission.allowed_commands;
      // Exactly one command is required before commands[0] is read.
      ASSERT_EQ(commands.size(), 1U) << ns << " " << identifier;
      EXPECT_TRUE(other.empty()) << ns << " " << identifier;
      EXPECT_EQ(std::string(identifier), (allows ? "allow-" : "deny-") + hyphenated(commands[0]));
      const std::string partner = (allows ? "deny-" : "allow-") + hyphenated(commands[0]);
      // The loop visits both halves, so a missing partner is noticed whichever half is left.
      EXPECT_TRUE(manifest.permissions.contains(partner)) << ns << " " << identifier;
      EXPECT_FALSE(permission.scope_allow.has_value()) << ns << " " << identifier;
    }
  }
}

TEST(CompiledCatalogue, CarriesNoDescriptionsVersionsPlatformsOrExtraSets) {
  for (const auto& [ns, manifest] : catalogue()) {
    // Must hold before the default set is dereferenced below. Even "core", which has no
    // permissions of its own, needs a default set.
    ASSERT_TRUE(manifest.default_set.has_value()) << ns;
    EXPECT_EQ(manifest.default_set->identifier, "default");
    EXPECT_EQ(manifest.default_set->description, "");
    EXPECT_TRUE(manifest.permission_sets.empty()) << ns;
    EXPECT_FALSE(manifest.global_scope_form.has_value()) << ns;
    for (const auto& [identifier, permission] : manifest.permissions) {
      EXPECT_FALSE(permission.description.has_value()) << ns << " " << identifier;
      EXPECT_FALSE(permission.version.has_value()) << ns << " " << identifier;
      EXPECT_FALSE(permission.platforms.has_value()) << ns << " " << identifier;
      EXPECT_FALSE(permission.scope_deny.has_value()) << ns << " " << identifier;
    }
  }
}

// Vector comparison is sensitive to order, and the stored order is not alphabetical:
// "core:path:default" comes before "core:app:default". The set of "core" refers to the default
// sets of other namespaces, while the other sets checked here name permissions of their own
// namespace.
TEST(CompiledCatalogue, DefaultSetsKeepTheirStoredOrder) {
  EXPECT_EQ(default_set_of("core"),
            (std::vector<std::string_view>{
                "core:path:default", "core:event:default", "core:window:default",
                "core:webview:default", "core:app:default", "core:image:default",
                "core:resources:default", "core:menu:default", "core:tray:default"}));
  EXPECT_EQ(default_set_of("core:app"),
            (std::vector<std::string_view>{"allow-version", "allow-name", "allow-nib-version",
                                           "allow-identifier", "allow-bundle-type"}));
  EXPECT_EQ(default_set_of("opener"),
            (std::vector<std::string_view>{"allow-open-url", "allow-reveal-item-in-dir",
                                           "allow-default-urls"}));
  EXPECT_EQ(
      default_set_of("core:webview"),
      (std::vector<std::string_view>{"allow-get-all-webviews", "allow-webview-position",
                                     "allow-webview-size", "allow-internal-toggle-devtools"}));
}

}  // namespace
