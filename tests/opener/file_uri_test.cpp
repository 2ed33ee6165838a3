/*
 * Checks that file_uri keeps slashes and unreserved characters and writes other bytes as uppercase
 * hex, UTF-8 sequences byte by byte.
 */
#include "nib/opener/file_uri.h"

#include <gtest/gtest.h>

namespace {

TEST(FileUri, KeepsUnreservedCharactersAndEncodesEveryOtherByte) {
  EXPECT_EQ(nib::opener::file_uri("/home/a-b/c_d.~e/F9"), "file:///home/a-b/c_d.~e/F9");
  EXPECT_EQ(nib::opener::file_uri("/tmp/a b#c?d%e"), "file:///tmp/a%20b%23c%3Fd%25e");
  EXPECT_EQ(nib::opener::file_uri("/tmp/\xC3\xA9t\xC3\xA9"), "file:///tmp/%C3%A9t%C3%A9");
}

}  // namespace
