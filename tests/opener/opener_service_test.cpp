/*
 * Sends commands to the opener service as a web view would and checks what it then asks of the
 * desktop. A call carries JSON arguments and a scope; the service answers with a value or an error
 * text, and the recording launcher keeps the addresses and items it was given. That lets a test
 * compare the reply with the launches, above all that a refused call launched nothing. The path
 * commands run against real files in temporary folders, because the service resolves paths on
 * disk.
 */
#include "nib/opener/opener_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "nib/acl/call_scopes.h"
#include "nib/acl/scope.h"
#include "nib/opener/file_uri.h"
#include "tests/opener/recording_launcher.h"

namespace {

using nlohmann::json;
using opener_test::RecordingLauncher;

// The opener's global scope as the program compiles it.
constexpr std::array<nib::acl::ScopeEntry, 4> kDefaultUrls = {{
    {.kind = nib::acl::ScopeEntryKind::url, .target = "mailto:*", .program = {}},
    {.kind = nib::acl::ScopeEntryKind::url, .target = "tel:*", .program = {}},
    {.kind = nib::acl::ScopeEntryKind::url, .target = "http://*", .program = {}},
    {.kind = nib::acl::ScopeEntryKind::url, .target = "https://*", .program = {}},
}};
// No entry here sets a program rule or has the path kind, so under this scope a call that names a
// program is refused, and so is open_path.
const nib::acl::Scope kDefaultScope{.allow = kDefaultUrls, .deny = {}};

class OpenerServiceTest : public ::testing::Test {
 protected:
  // Calls the service as the web view "main". Tests that need other rules pass their own scope in
  // place of the default one.
  nib::CommandResult call(std::string_view command, const json& args,
                          const nib::acl::Scope& scope = kDefaultScope) {
    const nib::CallContext context{
        .window_label = "main", .webview_label = "main", .scopes = nib::acl::CallScopes(scope)};
    return service->handle(command, args, context);
  }

  RecordingLauncher launcher;
  // Declared after the launcher because it is built from it, and so is also destroyed before it.
  std::unique_ptr<nib::Service> service = nib::opener::make_service(launcher);
};

// A folder of its own per test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string and not a
    // literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "opener-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  // A copy would remove the folder in its own destructor while the first object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void touch(const std::filesystem::path& file) {
  // The unnamed stream is closed at the end of this statement, so the file is complete when touch
  // returns.
  std::ofstream(file) << "x\n";
}

TEST_F(OpenerServiceTest, IsNamedOpenerAndAddsItsLinkScriptByDefault) {
  EXPECT_EQ(service->name(), "opener");
  const auto scripts = service->page_scripts();
  ASSERT_EQ(scripts.size(), 1U);
  EXPECT_NE(scripts[0].find("plugin:opener|open_url"), std::string::npos);
  // The script's origin and schemes are those of the C++ side, filled in when it is built.
  EXPECT_NE(scripts[0].find("\"nib://localhost\""), std::string::npos);
  EXPECT_NE(scripts[0].find(R"(new Set(["http:", "https:", "mailto:", "tel:"]))"),
            std::string::npos);
  // No placeholder may be left over once the script has been filled in.
  EXPECT_EQ(scripts[0].find("@NIB_"), std::string::npos);

  // The script can be switched off, and the service then offers no page scripts at all.
  RecordingLauncher quiet;
  EXPECT_TRUE(nib::opener::make_service(quiet, {.page_script = false})->page_scripts().empty());
}

TEST_F(OpenerServiceTest, OpenUrlHandsAdmittedAddressesToTheDefaultHandlerAsSent) {
  for (const char* url :
       {"https://example.test/a?b=c#d", "https://", "http://x", "mailto:a@b", "tel:+123"}) {
    const auto result = call("open_url", {{"url", url}});
    ASSERT_TRUE(result.ok()) << url << ": " << result.error();
    // Success carries a JSON null, as there is nothing to report back.
    EXPECT_EQ(result.value(), nullptr);
  }
  // The addresses must arrive unchanged and in call order, without being normalised on the way.
  EXPECT_EQ(launcher.default_handler_urls,
            (std::vector<std::string>{"https://example.test/a?b=c#d", "https://", "http://x",
                                      "mailto:a@b", "tel:+123"}));
  EXPECT_TRUE(launcher.program_launches.empty());
}

TEST_F(OpenerServiceTest, OpenUrlRefusesWhatTheScopeDoesNotAdmitWithoutLaunching) {
  struct Case {
    json args;
    std::string error;
  };
  const Case cases[] = {
      {{{"url", "HTTPS://example.test"}}, "Not allowed to open url HTTPS://example.test"},
      {{{"url", "file:///etc/passwd"}}, "Not allowed to open url file:///etc/passwd"},
      {{{"url", "javascript:alert(1)"}}, "Not allowed to open url javascript:alert(1)"},
      {{{"url", " https://x"}}, "Not allowed to open url  https://x"},
      {{{"url", "https://x"}, {"with", "firefox"}},
       "Not allowed to open url https://x with firefox"},
      {{{"url", "https://x"}, {"with", ""}}, "Not allowed to open url https://x with "},
  };
  for (const auto& c : cases) {
    const auto result = call("open_url", c.args);
    ASSERT_FALSE(result.ok()) << c.args;
    EXPECT_EQ(result.error(), c.error);
  }
  EXPECT_TRUE(launcher.default_handler_urls.empty());
  EXPECT_TRUE(launcher.program_launches.empty());
}

TEST_F(OpenerServiceTest, OpenUrlStartsTheNamedProgramWhenTheScopeAdmitsIt) {
  // The rule kind `any` admits whatever program the call names, which the entries of the default
  // scope do not.
  const std::array<nib::acl::ScopeEntry, 1> any_program = {{
      {.kind = nib::acl::ScopeEntryKind::url,
       .target = "https://*",
       .program = {.kind = nib::acl::ProgramRuleKind::any, .program = {}}},
  }};
  const auto result = call("open_url", {{"url", "https://x"}, {"with", "/usr/bin/viewer"}},
                           nib::acl::Scope{.allow = any_program, .deny = {}});
  ASSERT_TRUE(result.ok()) << result.error();
  // With a program named, the address goes to that program alone, and the default handler is not
  // asked as well.
  EXPECT_EQ(launcher.program_launches,
            (std::vector<RecordingLauncher::ProgramLaunch>{{"/usr/bin/viewer", "https://x"}}));
  EXPECT_TRUE(launcher.default_handler_urls.empty());
}

TEST_F(OpenerServiceTest, LaunchFailuresBecomeTheCallsError) {
  launcher.launch_error = "Failed to execute child process (No such file or directory)";
  const auto result = call("open_url", {{"url", "https://x"}});
  ASSERT_FALSE(result.ok());
  // The launcher's text is passed on word for word, without a prefix.
  EXPECT_EQ(result.error(), "Failed to execute child process (No such file or directory)");
}

TEST_F(OpenerServiceTest, MissingOrMistypedArgumentsAreNamed) {
  struct Case {
    std::string_view command;
    json args;
    std::string argument;
  };
  // A null `url` fails like a missing one. `with` may be left out, but if it is there it has to be
  // a string: `true` is an error and is not ignored.
  const Case cases[] = {
      {"open_url", json::object(), "`url`"},
      {"open_url", {{"url", nullptr}}, "`url`"},
      {"open_url", {{"url", 42}}, "`url`"},
      {"open_url", {{"url", "https://x"}, {"with", true}}, "`with`"},
      {"reveal_item_in_dir", json::object(), "`path`"},
      {"reveal_item_in_dir", {{"path", json::array({"/tmp"})}}, "`path`"},
      {"open_path", {{"with", "x"}}, "`path`"},
  };
  for (const auto& c : cases) {
    const auto result = call(c.command, c.args);
    ASSERT_FALSE(result.ok()) << c.command << " " << c.args;
    // The error has to name both the argument, in backticks, and the full command, so that a page
    // author can find the wrong call.
    EXPECT_NE(result.error().find(c.argument), std::string::npos) << result.error();
    EXPECT_NE(result.error().find("plugin:opener|" + std::string(c.command)), std::string::npos)
        << result.error();
  }
  EXPECT_TRUE(launcher.default_handler_urls.empty());
  EXPECT_TRUE(launcher.revealed_items.empty());
}

TEST_F(OpenerServiceTest, RevealShowsTheCanonicalItem) {
  const TempFolder folder;
  std::filesystem::create_directory(folder.path() / "inner");
  touch(folder.path() / "inner" / "item one.txt");
  std::filesystem::create_symlink(folder.path() / "inner", folder.path() / "link");

  // Goes through the symbolic link and a "." step, so link/./item one.txt has to come out as
  // inner/item one.txt.
  const auto via_link = (folder.path() / "link" / "." / "item one.txt").string();
  // Succeeds under the default scope, so revealing an item needs no path entry, unlike open_path.
  const auto result = call("reveal_item_in_dir", {{"path", via_link}});
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result.value(), nullptr);
  // The expected path is made canonical too, because the temporary folder may itself lie behind a
  // symbolic link.
  EXPECT_EQ(launcher.revealed_items, (std::vector<std::filesystem::path>{std::filesystem::canonical(
                                         folder.path() / "inner" / "item one.txt")}));
}

TEST_F(OpenerServiceTest, RevealFailsForAMissingItemAndForTheRoot) {
  const TempFolder folder;
  const auto missing = call("reveal_item_in_dir", {{"path", (folder.path() / "gone").string()}});
  ASSERT_FALSE(missing.ok());
  // A missing item fails while its path is being resolved, and the system's own message is the
  // error.
  EXPECT_EQ(missing.error(), std::make_error_code(std::errc::no_such_file_or_directory).message());

  // The root does exist, so it gets past resolving and fails for another reason: there is no
  // parent folder to show it in.
  const auto root = call("reveal_item_in_dir", {{"path", "/"}});
  ASSERT_FALSE(root.ok());
  EXPECT_EQ(root.error(), "Path doesn't have a parent: /");
  EXPECT_TRUE(launcher.revealed_items.empty());
}

TEST_F(OpenerServiceTest, OpenPathNeedsAPathEntryAndOpensTheFileAddress) {
  const TempFolder folder;
  touch(folder.path() / "a b.txt");
  const auto file = (folder.path() / "a b.txt").string();

  // The default scope holds only url entries, and those do not admit a path.
  const auto refused = call("open_path", {{"path", file}});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Not allowed to open path " + file);

  const std::string pattern = folder.path().string() + "/*";
  const std::array<nib::acl::ScopeEntry, 1> folder_entry = {{
      {.kind = nib::acl::ScopeEntryKind::path, .target = pattern, .program = {}},
  }};
  const nib::acl::Scope scope{.allow = folder_entry, .deny = {}};
  const auto opened = call("open_path", {{"path", file}}, scope);
  ASSERT_TRUE(opened.ok()) << opened.error();
  // The handler receives a file address and not a plain path, so the space in "a b.txt" arrives as
  // %20.
  EXPECT_EQ(launcher.default_handler_urls,
            (std::vector<std::string>{nib::opener::file_uri(std::filesystem::canonical(file))}));

  // The entry admits the path but sets no program rule, so the same file is refused as soon as a
  // program is named.
  const auto with_program = call("open_path", {{"path", file}, {"with", "viewer"}}, scope);
  ASSERT_FALSE(with_program.ok());
  EXPECT_EQ(with_program.error(), "Not allowed to open path " + file + " with viewer");
}

TEST_F(OpenerServiceTest, UnknownCommandsAreNotFound) {
  const auto result = call("open_everything", json::object());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Command plugin:opener|open_everything not found");
}

}  // namespace
