/*
 * Checks how one app identifier yields the names used to find a running instance: a bus name, an
 * object path, a file stem and a Windows object name. The bus name and the path must split into
 * the same segments.
 */
#include "nib/desktop/instance_name.h"

#include <gtest/gtest.h>

namespace nib {
namespace {

TEST(InstanceName, IdentifiersBecomeValidBusNamesPathsAndFileNames) {
  struct Case {
    std::string_view identifier;
    std::string_view bus_name;
    std::string_view object_path;
  };
  // A segment starting with a digit gains an underscore, an empty segment is dropped, and a single
  // segment gets the nib prefix because a bus name needs a dot.
  const Case cases[] = {
      {"com.quillmere.app", "com.quillmere.app", "/com/quillmere/app"},
      {"com.ledger-lark.desk", "com.ledger_lark.desk", "/com/ledger_lark/desk"},
      {"org.7zip..tool", "org._7zip.tool", "/org/_7zip/tool"},
      {"single", "nib.single", "/nib/single"},
      {"", "nib.app", "/nib/app"},
      {"a/b\\c.d e", "a_b_c.d_e", "/a_b_c/d_e"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(instance_bus_name(c.identifier), c.bus_name) << c.identifier;
    EXPECT_EQ(instance_object_path(c.identifier), c.object_path) << c.identifier;
  }
  EXPECT_EQ(instance_file_stem("com.quillmere.app"), "com.quillmere.app.instance");
  EXPECT_EQ(instance_object_name("com.quillmere.app"), "Local\\com.quillmere.app.instance");
  EXPECT_LE(instance_bus_name(std::string(1000, 'x')).size(), 255U);
}

}  // namespace
}  // namespace nib
