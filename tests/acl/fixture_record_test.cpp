// The generator's output for fixtures/valid/, decided by the authority: refusals that override
// grants, remote contexts, web-view patterns, bracket classes and command scopes.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "nib/acl/access_authority.h"
#include "tests/acl/fixture_access.h"

namespace nib::acl {
namespace {

// A local origin carries no URL, so the failure message further down prints the word "local" in
// its place.
constexpr Origin kLocalOrigin{OriginKind::local, ""};
constexpr Origin kApp{OriginKind::remote, "https://app.example/board"};
constexpr Origin kElsewhere{OriginKind::remote, "https://evil.example/app.example/"};

AccessAuthority fixture_authority() {
  return AccessAuthority(acl_fixture::permission_catalogue(), acl_fixture::resolved_access());
}

TEST(GeneratedFixture, RecordHoldsRefusalsCommandScopesAndRemoteEntries) {
  const auto& record = acl_fixture::resolved_access();
  ASSERT_TRUE(record.refusals.contains("plugin:notes|delete"));
  ASSERT_EQ(record.command_scopes.size(), 1U);
  const auto* share = record.grants.find("plugin:notes|share");
  ASSERT_NE(share, nullptr);
  ASSERT_EQ(share->size(), 1U);
  // The grant entry holds a number, not the scope itself, and that number has to equal a key in
  // command_scopes. The two size assertions above make both index accesses valid.
  EXPECT_EQ((*share)[0].scope_number, record.command_scopes.entries()[0].key);

  const auto* open = record.grants.find("plugin:notes|open");
  ASSERT_NE(open, nullptr);
  ASSERT_EQ(open->size(), 2U);  // one per capability
  // The remote entry is expected second, so this also pins the order in which the two capabilities
  // are recorded.
  EXPECT_EQ((*open)[1].context.kind, OriginKind::remote);
  EXPECT_EQ((*open)[1].context.url_pattern, "https://app.example/*");

  const auto* notes = acl_fixture::permission_catalogue().find("notes");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->permissions.size(), 10U);
  EXPECT_TRUE(notes->permission_sets.contains("editing"));
  EXPECT_TRUE(notes->permissions.find("allow-any-program")->scope_deny.has_value());
}

struct RecordedCall {
  std::string_view key;
  std::string_view window;
  std::string_view webview;
  Origin origin;
  Verdict verdict;
};

// The remote rows change one thing at a time. "panel" with "side-left" passes on the web view's
// label, "main" with "centre" passes on the window's, and "panel" with "centre" has neither. The
// last row keeps a URL and labels that suit "open" but asks for "save", which has no remote grant.
constexpr RecordedCall kRecordedCalls[] = {
    // granted and refused for local pages: the refusal wins
    {"plugin:notes|delete", "main", "main", kLocalOrigin, Verdict::refused},
    {"plugin:notes|save", "main", "main", kLocalOrigin, Verdict::admitted},
    // bracket classes in window patterns
    {"plugin:notes|save", "tool-7", "tool-7", kLocalOrigin, Verdict::admitted},
    {"plugin:notes|save", "tool-x", "tool-x", kLocalOrigin, Verdict::refused},
    // the remote grant: its URL pattern, then the web view's or the window's label
    {"plugin:notes|open", "panel", "side-left", kApp, Verdict::admitted},
    {"plugin:notes|open", "main", "centre", kApp, Verdict::admitted},
    {"plugin:notes|open", "panel", "centre", kApp, Verdict::refused},
    {"plugin:notes|open", "main", "side-left", kElsewhere, Verdict::refused},
    {"plugin:notes|save", "main", "side-left", kApp, Verdict::refused},
};

TEST(GeneratedFixture, DecidesCallsStepByStep) {
  const auto authority = fixture_authority();
  for (const auto& c : kRecordedCalls) {
    EXPECT_EQ(authority.resolve(c.key, c.window, c.webview, c.origin).verdict(), c.verdict)
        << c.key << " window " << c.window << " webview " << c.webview << " from "
        << (c.origin.kind == OriginKind::local ? "local" : c.origin.url);
  }
}

TEST(GeneratedFixture, AdmittedCallsGetCommandScopesBeforeTheGlobalScope) {
  const auto authority = fixture_authority();
  const auto share = authority.resolve("plugin:notes|share", "main", "main", kLocalOrigin);
  ASSERT_EQ(share.verdict(), Verdict::admitted);
  std::vector<std::size_t> allow_sizes;
  share.scopes().for_each_scope(
      [&](const Scope& scope) { allow_sizes.push_back(scope.allow.size()); });
  // The command scope of "share" comes first with its one allow entry, then the global scope of
  // "notes" with four. Swapping the order of the walk would give 4, 1.
  EXPECT_EQ(allow_sizes, (std::vector<std::size_t>{1, 4}));

  // Only the entry that admitted the call contributes.
  const auto open = authority.resolve("plugin:notes|open", "main", "centre", kApp);
  // "open" has two grant entries, but a remote call may count only the remote one. The count is
  // checked first because the callback below would pass unnoticed if it were never called.
  EXPECT_EQ(open.scopes().admitted_entry_count(), 1U);
  open.scopes().for_each_admitted_entry(
      [](const GrantEntry& entry) { EXPECT_EQ(entry.context.kind, OriginKind::remote); });
}

}  // namespace
}  // namespace nib::acl
