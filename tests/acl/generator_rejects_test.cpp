// qm_acl_gen must stop the build on a malformed declaration, naming the file and the entry.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

// The status stays -1 when the generator could not be started or did not exit normally. Neither
// test expects that value, so both fail in such a case.
struct RunResult {
  int exit_status = -1;
  std::string output;
};

RunResult run_generator(std::string_view capability,
                        std::initializer_list<std::string_view> files) {
  const std::string dir = QM_ACL_MALFORMED_DIR;
  // The command goes through a shell, so each path is put in single quotes to keep spaces inside
  // one argument. The option --permissions comes last because the loop below appends its file
  // list.
  std::string command = std::string("'") + QM_ACL_GEN + "' --output '" + QM_ACL_SCRATCH_DIR +
                        "/rejected.cpp' --header x.h --namespace x --capability '" + dir + "/" +
                        std::string(capability) + "' --permissions";
  for (const auto file : files) {
    command += " '" + dir + "/" + std::string(file) + "'";
  }
  // popen hands back standard output only. The redirection adds standard error, so messages are
  // captured whichever stream they are written to.
  command += " 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return result;
  }
  std::array<char, 512> buffer{};
  // Each call reads at most 511 characters plus the terminator. A longer line arrives in pieces
  // that the appends join again.
  while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
    result.output += buffer.data();
  }
  // pclose waits for the child and returns its wait status, which must be unpacked before it can
  // be compared with an exit code.
  const int status = pclose(pipe);
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

struct RejectCase {
  std::string_view capability;
  std::string_view file;
  std::string_view message;      // after "<malformed dir>/"
  std::string_view also_file{};  // read before `file` when set
};

// Messages are searched for as substrings, so a row may stop early: the duplicate namespace row
// ends before the path of the other file, and the broken.json row leaves out the parser's detail.
// In the cycle row the blame falls on the entry that closes the loop: ping leads to pong, and
// pong's entry "ping" is the one named.
constexpr RejectCase kCases[] = {
    {"capability.json", "unknown_set_member.json",
     "unknown_set_member.json: default set entry \"allow-walk\": unknown reference"},
    {"capability.json", "unknown_namespace.json",
     "unknown_namespace.json: default set entry \"core:nowhere:default\": unknown reference: no "
     "namespace \"core:nowhere\""},
    {"capability.json", "unknown_command.json",
     "unknown_command.json: permission \"allow-fly\": unknown reference: no command \"fly\""},
    {"capability_unknown_reference.json", "valid.json",
     "capability_unknown_reference.json: capability permission \"bad:allow-walk\": unknown "
     "reference"},
    {"capability_bare_reference.json", "valid.json",
     "capability_bare_reference.json: capability permission \"allow-run\": a capability names "
     "permissions as namespace:identifier"},
    {"capability.json", "duplicate_command.json",
     "duplicate_command.json: command \"run\": duplicate identifier"},
    {"capability.json", "duplicate_permission.json",
     "duplicate_permission.json: permission \"deny-run\": duplicate identifier"},
    {"capability.json", "duplicate_set_member.json",
     "duplicate_set_member.json: default set entry \"allow-run\": duplicate identifier"},
    {"capability.json", "duplicate_namespace.json",
     "duplicate_namespace.json: namespace \"bad\": duplicate identifier: also declared in",
     "valid.json"},
    {"capability.json", "self_naming_set.json",
     "self_naming_set.json: set \"loop\" entry \"loop\": a set names itself: bad:loop -> "
     "bad:loop"},
    {"capability.json", "set_cycle.json",
     "set_cycle.json: set \"pong\" entry \"ping\": a set names itself: bad:ping -> bad:pong -> "
     "bad:ping"},
    {"capability.json", "unknown_field.json",
     "unknown_field.json: file: unknown field \"comands\""},
    {"capability.json", "broken.json", "broken.json: file: is not valid JSON"},
    // Label and URL patterns are UTF-8: the matcher reads them by characters (nib/acl/glob.h).
    {"capability_pattern_not_utf8.json", "valid.json",
     "capability_pattern_not_utf8.json: file: is not valid JSON: "
     "[json.exception.parse_error.101] parse error at line 1, column 38: syntax error while "
     "parsing value - invalid string: ill-formed UTF-8 byte"},
};

TEST(AccessGenerator, RejectsMalformedDeclarationsNamingFileAndEntry) {
  for (const auto& c : kCases) {
    // The order of the files matters for duplicates. With valid.json read first, the namespace
    // "bad" is already known when duplicate_namespace.json arrives, so the second file is the one
    // reported.
    const RunResult result = c.also_file.empty()
                                 ? run_generator(c.capability, {c.file})
                                 : run_generator(c.capability, {c.also_file, c.file});
    // Exactly 1 is required, so a generator that crashes (-1) or a command the shell cannot find
    // (127) does not pass as a rejection.
    EXPECT_EQ(result.exit_status, 1) << result.output;
    // The directory is put in front of the expected text, which checks that the message gives the
    // file's path as it was passed and not just its name.
    EXPECT_NE(result.output.find(std::string(QM_ACL_MALFORMED_DIR) + "/" + std::string(c.message)),
              std::string::npos)
        << "expected: " << c.message << "\nactual: " << result.output;
  }
}

// This is the control for the table above: capability.json and valid.json are accepted together,
// so a rejection of a row that swaps one of them comes from the file put in its place.
TEST(AccessGenerator, AcceptsTheValidFixture) {
  const RunResult result = run_generator("capability.json", {"valid.json"});
  EXPECT_EQ(result.exit_status, 0) << result.output;
}

}  // namespace
