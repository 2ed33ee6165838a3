/*
 * Checks how answers to permission requests are stored and how the prompt words its question.
 * Answers are kept by origin and kind, written as text with one line for each pair, and read back
 * by a parser that skips what it can't read. A lookup takes a list of kinds and yields one answer
 * for the whole request, or none, which means the user has to be asked. The last tests cover the
 * sentence shown to the user and the choice between asking and denying at once.
 */
#include "nib/browsing/permission_store.h"

#include <gtest/gtest.h>

#include <array>

#include "nib/browsing/permission_prompt.h"

namespace nib {
namespace {

using Kinds = std::array<PermissionKind, 1>;
constexpr Kinds kNotifications{PermissionKind::notifications};
constexpr Kinds kLocation{PermissionKind::location};
// One request for two kinds, as a page makes when it wants both at once.
constexpr std::array kCameraAndMicrophone{PermissionKind::camera, PermissionKind::microphone};

TEST(PermissionStore, AnswersSurviveTheirFileAndStayPerOriginAndKind) {
  PermissionStore store;
  store.remember("https://a.example", kNotifications, PermissionAnswer::allow);
  store.remember("https://a.example", kLocation, PermissionAnswer::deny);
  // One answer for two kinds is stored as two lines, so each kind can later be looked up alone.
  store.remember("https://b.example:8443", kCameraAndMicrophone, PermissionAnswer::allow);
  const std::string file = store.serialize();
  EXPECT_NE(file.find("https://a.example notifications allow\n"), std::string::npos);
  EXPECT_NE(file.find("https://b.example:8443 microphone allow\n"), std::string::npos);

  const PermissionStore read = PermissionStore::parse(file);
  EXPECT_EQ(read.answer("https://a.example", kNotifications), PermissionAnswer::allow);
  EXPECT_EQ(read.answer("https://a.example", kLocation), PermissionAnswer::deny);
  EXPECT_EQ(read.answer("https://b.example:8443", kCameraAndMicrophone), PermissionAnswer::allow);
  // Another origin or kind is asked.
  EXPECT_FALSE(read.answer("https://b.example", kCameraAndMicrophone));
  // Origins are compared whole: neither a missing port nor a longer name that starts the same way
  // finds the stored answer.
  EXPECT_FALSE(read.answer("https://a.example.evil", kNotifications));
  EXPECT_FALSE(read.answer("https://a.example", std::array{PermissionKind::camera}));
  // Writing what was read gives the same text, so loading and saving does not reorder or change
  // the file.
  EXPECT_EQ(read.serialize(), file);
}

// A request is allowed only when each of its kinds is allowed. With the camera allowed and the
// microphone unknown there is no answer yet; once the microphone is denied, the whole request is
// denied.
TEST(PermissionStore, RequestOfSeveralKinds) {
  PermissionStore store;
  store.remember("https://a.example", std::array{PermissionKind::camera}, PermissionAnswer::allow);
  EXPECT_FALSE(store.answer("https://a.example", kCameraAndMicrophone));  // microphone unknown
  store.remember("https://a.example", std::array{PermissionKind::microphone},
                 PermissionAnswer::deny);
  EXPECT_EQ(store.answer("https://a.example", kCameraAndMicrophone), PermissionAnswer::deny);
  // No kinds means no answer. A plain "are all allowed" test would be true for an empty list and
  // grant it.
  EXPECT_FALSE(store.answer("https://a.example", std::span<const PermissionKind>{}));
}

TEST(PermissionStore, UnreadableLinesAndOpaqueOriginsAreSkipped) {
  // A bad line costs only itself, and the lines after it are still read. A carriage return before
  // the line end and a missing final newline are both accepted, while a second space between
  // fields is not.
  const PermissionStore store = PermissionStore::parse(
      "# comment\n"
      "\n"
      "https://ok.example location allow\r\n"
      "https://x.example location maybe\n"
      "https://x.example teleport allow\n"
      "https://x.example location allow extra\n"
      "null notifications allow\n"
      "https://x.example  location allow\n"
      "https://last.example notifications deny");
  EXPECT_EQ(store.answer("https://ok.example", kLocation), PermissionAnswer::allow);
  EXPECT_EQ(store.answer("https://last.example", kNotifications), PermissionAnswer::deny);
  // Three of the lines for this origin name the location, so accepting one of them would show up
  // here.
  EXPECT_FALSE(store.answer("https://x.example", kLocation));
  EXPECT_FALSE(store.answer("null", kNotifications));

  // Origins that the file format can't hold are refused when remembered. A space would split into
  // an extra field, a leading # would turn the line into a comment, and "null" is shared by
  // unrelated opaque origins.
  PermissionStore remembered;
  remembered.remember("null", kNotifications, PermissionAnswer::allow);
  remembered.remember("https://a b", kNotifications, PermissionAnswer::allow);
  remembered.remember("#https://a.example", kNotifications, PermissionAnswer::allow);  // a comment
  EXPECT_TRUE(remembered.empty());
}

TEST(PermissionStore, ForgettingAnOrigin) {
  PermissionStore store;
  store.remember("https://a.example", kNotifications, PermissionAnswer::allow);
  store.remember("https://a.example", kLocation, PermissionAnswer::allow);
  store.remember("https://b.example", kLocation, PermissionAnswer::allow);
  // Removes the answers for each kind at once, and leaves other origins as they were.
  store.forget("https://a.example");
  EXPECT_FALSE(store.answer("https://a.example", kNotifications));
  EXPECT_FALSE(store.answer("https://a.example", kLocation));
  EXPECT_EQ(store.answer("https://b.example", kLocation), PermissionAnswer::allow);
}

// The file stores kinds by these names, so a name that did not map back would lose its answer at
// the next start. Matching is case-sensitive.
TEST(PermissionStore, KindNamesRoundTrip) {
  for (auto kind : {PermissionKind::camera, PermissionKind::microphone, PermissionKind::location,
                    PermissionKind::notifications, PermissionKind::clipboard_read,
                    PermissionKind::screen_capture}) {
    EXPECT_EQ(permission_kind_named(permission_kind_name(kind)), kind);
  }
  EXPECT_FALSE(permission_kind_named("Camera"));
}

TEST(PermissionPrompt, NamesTheOriginAndWhatItWants) {
  EXPECT_EQ(permission_question("https://a.example", kNotifications),
            "https://a.example wants to show notifications.");
  // Kinds with the same verb share it, "use your camera and microphone"; in the next question the
  // verbs differ, so each kind brings its own.
  EXPECT_EQ(permission_question("https://a.example", kCameraAndMicrophone),
            "https://a.example wants to use your camera and microphone.");
  EXPECT_EQ(permission_question("http://127.0.0.1:8080", std::array{PermissionKind::screen_capture,
                                                                    PermissionKind::microphone}),
            "http://127.0.0.1:8080 wants to share your screen and use your microphone.");
}

TEST(PermissionPrompt, NotificationsTheProgramCannotShowAreDeniedWithoutAsking) {
  struct Case {
    PermissionKind kind;
    bool notifications_shown;
    PermissionRoute route;
  };
  // Only notifications depend on the flag; the other kinds here go to the user whatever it says.
  for (const Case& c : {Case{PermissionKind::notifications, false, PermissionRoute::deny},
                        Case{PermissionKind::notifications, true, PermissionRoute::ask_user},
                        Case{PermissionKind::camera, false, PermissionRoute::ask_user},
                        Case{PermissionKind::location, false, PermissionRoute::ask_user},
                        Case{PermissionKind::microphone, true, PermissionRoute::ask_user}}) {
    EXPECT_EQ(permission_route(c.kind, c.notifications_shown), c.route)
        << permission_kind_name(c.kind) << " shown=" << c.notifications_shown;
  }
}

}  // namespace
}  // namespace nib
