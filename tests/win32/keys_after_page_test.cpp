// The keys the Windows backend lets through to the page, and the page's reports of those it left
// alone.
#include "nib/win32/webview2/keys_after_page.h"

#include <gtest/gtest.h>

namespace nib::win32 {
namespace {

constexpr unsigned kF5 = 116;
constexpr unsigned kR = 82;
constexpr unsigned kP = 80;
const PressedKey ctrl_r{kR, {true}};
const PressedKey ctrl_p{kP, {true}};
const PressedKey f5{kF5, {}};

TEST(KeysAfterPage, OnlyAPressedKeyActsOnceAndAReportForgetsTheKeysThePageKept) {
  KeysAfterPage keys;
  EXPECT_FALSE(keys.left_alone(ctrl_r));  // a page's report of a key never pressed
  keys.pressed(ctrl_r);
  EXPECT_FALSE(keys.left_alone(PressedKey{kR, {true, true}}));  // not with Shift
  EXPECT_FALSE(keys.left_alone(ctrl_p));
  EXPECT_TRUE(keys.left_alone(ctrl_r));
  EXPECT_FALSE(keys.left_alone(ctrl_r));  // once

  // The page kept Ctrl+P (no report), then left F5 alone: Ctrl+P never acts afterwards.
  keys.pressed(ctrl_p);
  keys.pressed(f5);
  EXPECT_TRUE(keys.left_alone(f5));
  EXPECT_FALSE(keys.left_alone(ctrl_p));

  // A held key repeats: each press reported acts.
  keys.pressed(f5);
  keys.pressed(f5);
  EXPECT_TRUE(keys.left_alone(f5));
  EXPECT_TRUE(keys.left_alone(f5));

  // Only the latest presses are remembered.
  keys.pressed(ctrl_p);
  for (std::size_t i = 0; i < KeysAfterPage::kRemembered; ++i) {
    keys.pressed(f5);
  }
  EXPECT_FALSE(keys.left_alone(ctrl_p));
  EXPECT_TRUE(keys.left_alone(f5));
}

TEST(KeysAfterPage, TheReportAsThePageScriptPostsIt) {
  const auto key = key_left_alone(
      R"({"leftAlone":{"keyCode":82,"ctrl":true,"shift":true,"alt":false,"meta":false}})");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->key_code, kR);
  EXPECT_TRUE(key->modifiers.control);
  EXPECT_TRUE(key->modifiers.shift);
  EXPECT_FALSE(key->modifiers.alt);
  EXPECT_FALSE(key->modifiers.super);
  EXPECT_EQ(key_left_alone(R"({"leftAlone":{"keyCode":116}})")->key_code, kF5);
  for (const char* other : {"", "null", "\"leftAlone\"", R"({"keyCode":82})",
                            R"({"leftAlone":{"keyCode":"82"}})", R"({"leftAlone":{"keyCode":-1}})",
                            R"({"leftAlone":{"keyCode":4294967378}})", R"({"leftAlone":[82]})"}) {
    EXPECT_FALSE(key_left_alone(other)) << other;
  }
}

}  // namespace
}  // namespace nib::win32
