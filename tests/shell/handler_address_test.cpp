/*
 * Checks the form in which an address is handed to the system's default handler. Bytes that could
 * break out of a handler's command line are percent-encoded, and an address that is empty or too
 * long once encoded is refused. The last test goes through the launcher itself, to show that a
 * launch cannot skip this step.
 */
#include "nib/shell/handler_address.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/shell/fakes.h"

namespace nib {
namespace {

TEST(HandlerAddress, EncodesWhatRfc3986DoesNotAllowAndKeepsTheRest) {
  struct Case {
    // A std::string and not a C string, because one row holds a NUL byte in its middle.
    std::string address;
    std::string handed_over;
  };
  const Case cases[] = {
      // A quote ending the handler's "%1" early would start an argument of the page's choosing.
      {"tel:1\" --evil-option", "tel:1%22%20--evil-option"},
      {"mailto:a@b.example?subject=x\" /c calc", "mailto:a@b.example?subject=x%22%20/c%20calc"},
      {"https://a.example/<script>^`|\\{}", "https://a.example/%3Cscript%3E%5E%60%7C%5C%7B%7D"},
      {std::string("tel:1\t2\r\n3\x7f") + '\0' + "4", "tel:1%092%0D%0A3%7F%004"},
      {"mailto:j\xc3\xb6rg@b.example", "mailto:j%C3%B6rg@b.example"},
      {"tel:\xff\xfe", "tel:%FF%FE"},
      // A "%" that begins an escape stays; any other is itself escaped.
      {"mailto:a@b.example?body=100%25%20sure", "mailto:a@b.example?body=100%25%20sure"},
      {"tel:50%", "tel:50%25"},
      {"tel:%zz%4", "tel:%25zz%254"},
      // Everything RFC 3986 allows passes as written.
      {"https://u:p@[::1]:8443/a-b._~/c?d=e&f=g;h,i!$'()*+#j@k",
       "https://u:p@[::1]:8443/a-b._~/c?d=e&f=g;h,i!$'()*+#j@k"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(handler_address(c.address), c.handed_over) << c.address;
    // Encoding again must change nothing: "tel:50%" becomes "tel:50%25", whose "%25" is now a
    // complete escape and stays.
    EXPECT_EQ(handler_address(c.handed_over), c.handed_over) << "second pass of " << c.address;
  }
}

TEST(HandlerAddress, RefusesEmptyAndOverlongAddressesByTheirEncodedLength) {
  const std::string prefix = "mailto:";
  // Letters need no encoding, so this address is exactly at the limit both before and after.
  const std::string at_cap = prefix + std::string(kMaxHandlerAddressBytes - prefix.size(), 'a');
  EXPECT_EQ(handler_address(at_cap), at_cap);
  EXPECT_FALSE(handler_address(at_cap + "a"));
  // 700 spaces are 700 bytes as written and 2,100 once encoded.
  EXPECT_FALSE(handler_address("tel:" + std::string(700, ' ')));
  EXPECT_FALSE(handler_address(""));
}

TEST(HandlerAddress, EveryDefaultHandlerLaunchGetsTheEncodedFormOrARefusal) {
  testing::RecordingLauncher launcher;
  SystemLauncher& system = launcher;
  // The result is an error text, so no value means that the launch went ahead.
  EXPECT_FALSE(system.open_with_default_handler("tel:1\" --evil"));
  // 4 + 3000 = 3004 bytes, over the limit of 2048 that the error text has to name.
  const auto refused = system.open_with_default_handler("tel:" + std::string(3000, '1'));
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find("2048"), std::string::npos) << *refused;
  // A single entry: the refused address never reached the launcher.
  EXPECT_EQ(launcher.opened, (std::vector<std::string>{"tel:1%22%20--evil"}));
}

}  // namespace
}  // namespace nib
