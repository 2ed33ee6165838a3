/*
 * Sends calls through the command channel and checks each reply, which is an ok flag and a text
 * body. The fixture registers the built-in groups and one service that throws, over two fake
 * windows, so a call passes the app's real grants and router before it is answered. The reply
 * texts are compared closely because they show which check decided: a refusal by the grants, an
 * unreadable payload, bad arguments and an unknown command each read differently. Grants come
 * first, then the payload, then the lookup of the command.
 */
#include "nib/shell/command_channel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "nib/shell/builtin_groups.h"
#include "nib/text/utf8.h"
#include "src/app_context.h"
#include "tests/shell/fakes.h"

namespace nib {
namespace {

using testing::FakeDisplays;

// A service under a granted key whose command fails the way a faulty service might.
class ThrowingOpener final : public Service {
 public:
  // The part of a key between "plugin:" and "|", so "plugin:opener|open_url" is routed here.
  std::string_view name() const override { return "opener"; }
  // Throws whatever the command or arguments are. The channel must catch it and answer with the
  // exception's own text, so a failing service costs one call and not the host.
  CommandResult handle(std::string_view, const nlohmann::json&, const CallContext&) override {
    throw std::runtime_error("launcher exploded");
  }
};

// The channel is built before the constructor's body runs, so it first sees an empty registry and
// router. It has to work on these same objects, not on copies, to find the windows and groups
// added afterwards.
class CommandChannelTest : public ::testing::Test {
 protected:
  CommandChannelTest() : context_(quillmere::make_app_context()) {
    testing::add_main_and_other(windows_);
    register_builtin_groups(router_, context_, windows_, displays_, state_);
    router_.add(std::make_unique<ThrowingOpener>());
  }

  // The defaults describe a call from the "main" web view with an empty argument object; the
  // origin has none, so each test must say who is calling.
  ChannelReply call(std::string_view encoded_key, std::optional<std::string_view> origin,
                    std::string_view payload = "{}", std::string_view webview = "main") {
    // The key goes in exactly as given, so a test can write escapes such as plugin%3Aapp%7Cversion
    // and leave the decoding to the channel.
    const std::string address = "nib-ipc://localhost/" + std::string(encoded_key);
    return channel_.handle({address, origin, payload, webview});
  }

  // The order of these members matters: they are built from top to bottom and destroyed in
  // reverse. state_ takes windows_, and channel_ takes context_.access, windows_ and router_, so
  // each must stand below what it is given.
  Context context_;
  WindowRegistry windows_;
  FakeDisplays displays_;
  HostState state_{windows_};
  CommandRouter router_;
  CommandChannel channel_{context_.access, windows_, router_};
};

constexpr std::string_view kLocal = "nib://localhost";
// Not the private origin, so plugin commands from here are refused, while a command without the
// "plugin:" prefix still gets past the grants.
constexpr std::string_view kRemote = "http://127.0.0.1:47631";

struct ChannelCase {
  const char* what;
  const char* key;
  // No value means that the engine named no origin at all; the text "null" is what it sends for an
  // opaque one. Both are refused, but they are separate inputs.
  std::optional<std::string_view> origin;
  const char* webview;
  bool ok;
  const char* body;
};

// Some rows pass the grants and fail later: plugin:tray|new is granted but has no group, and
// plugin:path|join lacks an argument. Their texts differ from the refusal by the grants, so a
// check moved to another place would show. A key that does not decode to UTF-8 is repeated as it
// was sent, with its escapes.
TEST_F(CommandChannelTest, DecidesByEngineOriginAndCallingWebview) {
  const ChannelCase cases[] = {
      {"local granted call answers", "plugin:app|name", kLocal, "main", true, "\"quillmere\""},
      {"percent-encoded key", "plugin%3Aapp%7Cversion", kLocal, "main", true, "\"0.1.0\""},
      {"remote caller refused", "plugin:window|title", kRemote, "main", false,
       "Command plugin:window|title not allowed by ACL"},
      {"opaque origin refused", "plugin:app|name", "null", "main", false,
       "Command plugin:app|name not allowed by ACL"},
      {"missing origin refused", "plugin:app|name", std::nullopt, "main", false,
       "Command plugin:app|name not allowed by ACL"},
      {"other window refused", "plugin:app|name", kLocal, "other", false,
       "Command plugin:app|name not allowed by ACL"},
      {"unknown web view refused", "plugin:app|name", kLocal, "ghost", false,
       "Command plugin:app|name not allowed by ACL"},
      {"letter case matters", "plugin:Window|title", kLocal, "main", false,
       "Command plugin:Window|title not allowed by ACL"},
      {"ungranted window command", "plugin:window|set_title", kLocal, "main", false,
       "Command plugin:window|set_title not allowed by ACL"},
      {"granted but no tray group", "plugin:tray|new", kLocal, "main", false,
       "plugin tray not found"},
      {"granted, bad arguments", "plugin:path|join", kLocal, "main", false,
       "invalid args for command plugin:path|join: missing required argument `paths`"},
      {"own command, none exist", "greet", kRemote, "main", false, "Command greet not found"},
      {"service failure becomes a reply", "plugin:opener|open_url", kLocal, "main", false,
       "launcher exploded"},
      {"key not UTF-8", "plugin:app%FF", kLocal, "main", false,
       "Command plugin:app%FF not allowed by ACL"},
  };
  for (const ChannelCase& c : cases) {
    const ChannelReply reply = call(c.key, c.origin, "{}", c.webview);
    EXPECT_EQ(reply.ok, c.ok) << c.what;
    EXPECT_EQ(reply.body, c.body) << c.what;
  }
}

// What the engine tells of the caller beyond its Origin header (Windows tells both facts).
TEST_F(CommandChannelTest, AdmitsByWhatTheEngineToldOfTheCaller) {
  struct Case {
    const char* what;
    bool from_worker;
    // No value and an empty text are different answers: an engine that tells nothing is let
    // through, but a top document that could not be read is refused.
    std::optional<std::string_view> top_address;
    bool ok;
  };
  const Case cases[] = {
      {"a local page's document", false, "nib://localhost/index.html", true},
      {"the engine tells no top document", false, std::nullopt, true},
      {"a worker of the private origin", true, "nib://localhost/index.html", false},
      {"a worker, no top document told", true, std::nullopt, false},
      {"a private frame under the hosted app", false, "http://127.0.0.1:47631/", false},
      {"a private frame under an odd form of the private host", false, "nib://x@localhost/", false},
      {"the top document could not be read", false, "", false},
  };
  for (const Case& c : cases) {
    // Origin, web view and command would be admitted in each row, so only the two facts set below
    // can turn the reply.
    ChannelRequest request{"nib-ipc://localhost/plugin:app|name", kLocal, "{}", "main"};
    request.from_worker = c.from_worker;
    request.top_address = c.top_address;
    const ChannelReply reply = channel_.handle(request);
    EXPECT_EQ(reply.ok, c.ok) << c.what;
    EXPECT_EQ(reply.body, c.ok ? "\"quillmere\"" : "Command plugin:app|name not allowed by ACL")
        << c.what;
  }
}

TEST_F(CommandChannelTest, RefusesPayloadsItCannotRead) {
  // One byte over the limit. Blanks are no JSON either, so getting the size message proves that
  // the size is checked before anything is parsed.
  const std::string too_large(kMaxCallPayloadBytes + 1, ' ');
  const struct {
    std::string payload;
    const char* body_start;
  } cases[] = {
      {too_large, "invalid call: the payload is larger than 1048576 bytes"},
      {"[1, 2]", "invalid call: the payload must be a JSON object, not array"},
      {"\"text\"", "invalid call: the payload must be a JSON object, not string"},
      {"{\"a\": \"\xff\"}", "invalid call: the payload is not valid UTF-8"},
      {"{oops", "invalid call: the payload is not JSON ("},
      {"\xd1\xb1", "invalid call: the payload is not JSON ("},        // quoted: half a character
      {"{\"a\": 1e999}", "invalid call: the payload is not JSON ("},  // number out of range
      {"", "invalid call: the payload is not JSON ("},
      {"{\"label\": 7}",
       "invalid args for command plugin:window|title: argument `label` must be a string"},
  };
  for (const auto& c : cases) {
    const ChannelReply reply = call("plugin:window|title", kLocal, c.payload);
    EXPECT_FALSE(reply.ok) << c.payload.substr(0, 20);
    // Only the start is compared, since the JSON parser's own description follows the opening
    // parenthesis.
    EXPECT_TRUE(reply.body.starts_with(c.body_start)) << reply.body;
    // The parser's description can quote bytes of the payload, and cutting "\xd1\xb1" after its
    // first byte would leave a broken character. The reply has to be valid UTF-8 even then.
    EXPECT_TRUE(is_valid_utf8(reply.body)) << reply.body;
  }
}

// Commands of the application's own pass the grants untested, from any page: their payload is
// judged like any other and never stops the host.
TEST_F(CommandChannelTest, OwnCommandsFromRemotePagesGetPayloadErrors) {
  // No "greet" command exists, yet the reply is about the payload and not "Command greet not
  // found": the payload is read before the command is looked up. The number overflows while
  // parsing, so the array is never reported as the wrong type.
  const ChannelReply reply = call("greet", kRemote, "[1e999]");
  EXPECT_FALSE(reply.ok);
  EXPECT_TRUE(reply.body.starts_with("invalid call: the payload is not JSON (")) << reply.body;
}

TEST_F(CommandChannelTest, PayloadOfExactlyTheLimitIsRead) {
  std::string payload = "{\"pad\": \"";
  // The opening text is 9 bytes and the closing quote and brace are 2, so 1048576 - 9 - 2 =
  // 1048565 filler bytes reach the limit exactly. The size is taken before the filler is appended.
  payload.append(kMaxCallPayloadBytes - payload.size() - 2, 'x').append("\"}");
  ASSERT_EQ(payload.size(), kMaxCallPayloadBytes);
  EXPECT_EQ(call("plugin:app|name", kLocal, payload).body, "\"quillmere\"");
}

// Each caller gets the same refusal for four differently broken payloads. If the payload were
// judged first, the reply would tell a refused caller how it was read.
TEST_F(CommandChannelTest, RefusedCallerLearnsNothingAboutItsPayload) {
  const std::string too_large(kMaxCallPayloadBytes + 1, '{');
  const struct {
    const char* what;
    const char* key;
    std::optional<std::string_view> origin;
    const char* webview;
  } callers[] = {
      {"remote page", "plugin:app|name", kRemote, "main"},
      {"opaque origin", "plugin:app|name", "null", "main"},
      {"no origin", "plugin:app|name", std::nullopt, "main"},
      {"unknown web view", "plugin:app|name", kLocal, "ghost"},
      {"other window", "plugin:app|name", kLocal, "other"},
      {"key not UTF-8, local", "plugin:app|n%C0%AFme", kLocal, "main"},
      {"key not UTF-8, remote", "plugin:app|n%C0%AFme", kRemote, "main"},
  };
  for (const auto& caller : callers) {
    std::string expected = "Command ";
    // The key is expected as sent, so the escapes of n%C0%AFme stay in the text.
    expected.append(caller.key).append(" not allowed by ACL");
    for (const std::string& payload :
         {std::string("{oops"), std::string("{\"a\": \"\xff\"}"), std::string("[1]"), too_large}) {
      const ChannelReply reply = call(caller.key, caller.origin, payload, caller.webview);
      EXPECT_FALSE(reply.ok) << caller.what;
      EXPECT_EQ(reply.body, expected) << caller.what << ", payload " << payload.substr(0, 12);
    }
  }
}

// The caller is local and in "main", so only the address is at fault. With no key to name, the
// refusal repeats the whole address.
TEST_F(CommandChannelTest, OnlyTheChannelAddressIsAnswered) {
  for (const char* address : {"nib-ipc://elsewhere/plugin:app|name", "nib://localhost/x"}) {
    const ChannelReply reply = channel_.handle({address, kLocal, "{}", "main"});
    EXPECT_FALSE(reply.ok) << address;
    EXPECT_EQ(reply.body, std::string("Command ") + address + " not allowed by ACL");
  }
}

}  // namespace
}  // namespace nib
