/*
 * Checks the message that carries a sender number and one argument as text: decimal digits, a
 * newline, then the argument. What hand_over_message writes must read back equal, and
 * read_hand_over refuses the whole message when either part is malformed.
 */
#include "nib/desktop/hand_over.h"

#include <gtest/gtest.h>

#include <string>

namespace nib {
namespace {

TEST(HandOver, WrittenMessagesReadBack) {
  for (const HandOver& sent : {HandOver{1, ""}, HandOver{4294967295U, "ledgerlark://x?y#z"},
                               HandOver{42, std::string(kMaxHandOverArgument, 'a')}}) {
    EXPECT_EQ(read_hand_over(hand_over_message(sent)), sent) << sent.sender;
  }
  // A longer argument is cut to the limit before it is sent.
  EXPECT_EQ(read_hand_over(hand_over_message({7, std::string(kMaxHandOverArgument + 9, 'a')})),
            (HandOver{7, std::string(kMaxHandOverArgument, 'a')}));
}

TEST(HandOver, AnyOtherFormIsRefused) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NUL, where a plain literal would end. 4294967296 is one more
  // than 32 bits can hold.
  for (const std::string& bytes :
       {""s, "\n"s, "12"s, "link\n"s, "\nlink"s, "0\nlink"s, "012\nlink"s, "+12\nlink"s,
        "-12\nlink"s, " 12\nlink"s, "12 \nlink"s, "4294967296\nlink"s, "12\nli\0nk"s,
        "12\n"s + std::string(kMaxHandOverArgument + 1, 'a')}) {
    EXPECT_EQ(read_hand_over(bytes), std::nullopt) << bytes;
  }
}

}  // namespace
}  // namespace nib
