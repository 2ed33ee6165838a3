#pragma once

#include <string>

namespace quillmere {

// What quillmere does as a desktop app, as it was built (QM_SINGLE_INSTANCE, QM_REMEMBER_WINDOW,
// QM_DEEP_LINK_SCHEME, QM_ZOOM, QM_BADGE,
// QM_RUN_IN_BACKGROUND). Test builds let an end-to-end test change them per run
// through QUILLMERE_TEST_DESKTOP ("single-instance=0,remember-window=1,deep-link-scheme=ledgerlark,
// zoom=1,badge=1,run-in-background=1"), so one build serves every test.
struct DesktopFeatures {
  bool single_instance = false;
  bool remember_window = false;
  std::string deep_link_scheme;    // empty: the program reads no argument
  bool zoom = false;               // the configured windows' zoom keys turned on
  bool badge = false;              // the hosted app's Badging API, its count on the launcher
  bool run_in_background = false;  // a closed window hides, a tray icon stays
};

DesktopFeatures desktop_features();

}  // namespace quillmere
