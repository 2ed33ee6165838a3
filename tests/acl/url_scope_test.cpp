/*
 * Checks which addresses and paths an admitted call may use, and with which program. Most tests
 * build an authority from the application's record or the fixture's, resolve a local call in the
 * main window and pass the decision's scopes to check_url_scope. The others build entries by hand
 * and call url_entry_matches or scopes_admit directly. In both cases an entry has to agree on
 * kind, pattern and program rule, and a matching deny entry outweighs any allow entry.
 */
#include "nib/opener/url_scope.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "capabilities/compiled_access.h"
#include "nib/acl/access_authority.h"
#include "nib/acl/scope_walk.h"
#include "tests/acl/fixture_access.h"

namespace nib::opener {
namespace {

using acl::Origin;
using acl::OriginKind;

constexpr Origin kLocal{OriginKind::local, ""};

// An absent program and an empty one are different inputs: std::nullopt means the caller named no
// program, while "" counts as naming one.
struct UrlCase {
  std::string_view url;
  std::optional<std::string_view> program;
  bool allowed;
};

// The scopes an admitted local call of `key` in the main window runs with.
acl::CallScopes scopes_of(const acl::AccessAuthority& authority, std::string_view key) {
  const auto decision = authority.resolve(key, "main", "main", kLocal);
  // This is EXPECT and not ASSERT because ASSERT macros return without a value and cannot be used
  // in a function that returns something.
  EXPECT_EQ(decision.verdict(), acl::Verdict::admitted) << key;
  return decision.scopes();
}

void expect_cases(const acl::CallScopes& scopes, std::initializer_list<UrlCase> cases) {
  for (const auto& c : cases) {
    const auto result = check_url_scope(scopes, c.url, c.program);
    EXPECT_EQ(result.allowed, c.allowed) << c.url << " with " << c.program.value_or("(none)");
    // The error text has to be empty exactly when the address is allowed, so a refusal without a
    // reason fails here too.
    EXPECT_EQ(result.error.empty(), c.allowed) << c.url;
  }
}

TEST(OpenerUrlScope, AdmitsTheFourLowerCaseSchemesWithoutAProgram) {
  const acl::AccessAuthority authority(quillmere::permission_catalogue(),
                                       quillmere::resolved_access());
  expect_cases(scopes_of(authority, "plugin:opener|open_url"),
               {
                   {"mailto:someone@example.com", std::nullopt, true},
                   {"tel:+15550100", std::nullopt, true},
                   {"http://example.com/a/b?c", std::nullopt, true},
                   {"https://example.com/", std::nullopt, true},
                   {"https://", std::nullopt, true},
                   {"HTTPS://example.com/", std::nullopt, false},
                   {"Mailto:someone@example.com", std::nullopt, false},
                   {"file:///C:/Windows/notepad.exe", std::nullopt, false},
                   {"javascript:alert(1)", std::nullopt, false},
                   {"ftp://example.com/", std::nullopt, false},
                   {"https:/example.com", std::nullopt, false},
                   {" https://example.com", std::nullopt, false},
                   {"", std::nullopt, false},
                   {"https://example.com/", "notepad.exe", false},
                   {"mailto:someone@example.com", "", false},
               });
}

TEST(OpenerUrlScope, RefusalTextNamesTheAddressAndAnyProgram) {
  const acl::AccessAuthority authority(quillmere::permission_catalogue(),
                                       quillmere::resolved_access());
  const auto scopes = scopes_of(authority, "plugin:opener|open_url");
  // The " with ..." part appears only when a program was given, so this text ends at the address.
  EXPECT_EQ(check_url_scope(scopes, "file:///etc/passwd", std::nullopt).error,
            "Not allowed to open url file:///etc/passwd");
  EXPECT_EQ(check_url_scope(scopes, "https://example.com/", "C:\\Tools\\browser.exe").error,
            "Not allowed to open url https://example.com/ with C:\\Tools\\browser.exe");
}

// fixtures/valid/notes.json: "share" carries a command scope (allow sms:*, deny
// https://share.example/private* for any program); the global scope of "notes" allows https://*
// with any program, mailto:* with none at all, tel:* with "dialer" only, a path entry, and
// denies https://blocked.example/* for any program.
TEST(OpenerUrlScope, DenyEntriesComeFirstAndProgramRulesApply) {
  const acl::AccessAuthority authority(acl_fixture::permission_catalogue(),
                                       acl_fixture::resolved_access());
  expect_cases(scopes_of(authority, "plugin:notes|share"),
               {
                   {"sms:555", std::nullopt, true},
                   {"sms:555", "messenger", false},
                   {"https://a.example/", std::nullopt, true},
                   {"https://a.example/", "browser", true},
                   {"https://blocked.example/x", std::nullopt, false},
                   {"https://share.example/private/1", "browser", false},
                   {"https://share.example/public/1", "browser", true},
                   {"mailto:a@b.example", std::nullopt, false},
                   {"mailto:a@b.example", "mailer", false},
                   {"tel:555", "dialer", true},
                   {"tel:555", "dialer2", false},
                   {"tel:555", std::nullopt, false},
                   {"/tmp/notes", std::nullopt, false},
               });
  // Without the command scope of "share", sms: is refused.
  expect_cases(scopes_of(authority, "plugin:notes|save"), {{"sms:555", std::nullopt, false}});
}

// The two entries differ only in kind. Both have the pattern "*" and accept any program, including
// none, so the kind alone decides the outcome.
TEST(OpenerUrlScope, PathEntriesNeverMatchAnAddress) {
  const acl::ScopeEntry path{acl::ScopeEntryKind::path, "*", {acl::ProgramRuleKind::any, ""}};
  EXPECT_FALSE(url_entry_matches(path, "https://example.com/", std::nullopt));
  const acl::ScopeEntry url{acl::ScopeEntryKind::url, "*", {acl::ProgramRuleKind::any, ""}};
  EXPECT_TRUE(url_entry_matches(url, "https://example.com/", std::nullopt));
}

}  // namespace
}  // namespace nib::opener

namespace nib::acl {
namespace {

// Paths go through the same deny-then-allow walk as addresses, over their own entries.
TEST(ScopeWalk, PathsAreDeniedFirstThenAllowedByPathEntriesOnly) {
  const ScopeEntry allow[] = {
      {ScopeEntryKind::path, "/home/*", {ProgramRuleKind::absent, ""}},
      {ScopeEntryKind::path, "/opt/tool/*", {ProgramRuleKind::exact, "viewer"}},
      {ScopeEntryKind::url, "*", {ProgramRuleKind::any, ""}},
  };
  const ScopeEntry deny[] = {{ScopeEntryKind::path, "/home/*/secret*", {ProgramRuleKind::any, ""}}};
  const Scope global{allow, deny};
  // With no command scope given, the walk covers the global scope alone.
  const CallScopes scopes(global);
  const struct {
    std::string_view path;
    std::optional<std::string_view> program;
    bool admitted;
  } cases[] = {
      {"/home/ann/notes.txt", std::nullopt, true},
      {"/home/ann/secret.txt", std::nullopt, false},
      {"/home/ann/notes.txt", "viewer", false},
      {"/opt/tool/readme", "viewer", true},
      {"/opt/tool/readme", std::nullopt, false},
      {"/etc/passwd", std::nullopt, false},  // only the URL entry would match everything
  };
  // The notes.txt rows show that an entry without a program rule refuses a call that names one,
  // and the /opt/tool rows show that an exact rule refuses a call that names none.
  for (const auto& c : cases) {
    EXPECT_EQ(scopes_admit(scopes, ScopeEntryKind::path, c.path, c.program), c.admitted)
        << c.path << " with " << c.program.value_or("(none)");
  }
  // The URL entry does admit an address from these same scopes, so the refusal of /etc/passwd
  // above is due to its kind and not to an entry that never matches.
  EXPECT_TRUE(scopes_admit(scopes, ScopeEntryKind::url, "https://a.example/", std::nullopt));
}

}  // namespace
}  // namespace nib::acl
