#pragma once

// What the stand-in engine plays after the start page, when QM_STAND_IN_SCENARIO names steps
// instead of its usual round of calls. Steps are separated by ";", their values by ":":
//   navigation-failed:<web error status>[:<http status>]   a navigation ends in failure
//   navigation-completed                                   a navigation ends well
//   certificate-error:<web error status>                   the server's certificate is refused
//   process-failed:<kind>[:<reason>]                       a process of the web view ends
//                                (kind 2: the page hangs, and runs no script until it responds;
//                                kind 0: the web view is closed, get_Source is refused)
//   page-responds                the hanging page responds again
//   minimise, restore            the window is minimised or restored
//   key:[<modifier>+...]<virtual key>                      a key (modifiers ctrl, shift, alt)
//                                which the page, where it gets it, leaves alone
//   kept-key:[<modifier>+...]<virtual key>                 a key whose default the page
//                                prevents, where it gets it (a terminal's Ctrl+R)
//   tab-out-at-bar:<reason>      once the window shows its update bar, the user tabs out of the
//                                page: Tab (1) or Shift+Tab (2) (MoveFocusRequested); the
//                                bar's font is recorded first ("bar-font")
//   permission:<kind>            the hosted app asks for a permission (4: notifications)
//   notification                 the hosted app's page makes a notification
//   notification-close           the page closes the notification it made last
//   balloon-click:<n>            the user clicks the program's <n>th balloon (1: its first)
//   balloon-timeout:<n>          the program's <n>th balloon times out
//   wait:<ms>                    the next step comes <ms> later (instead of 30 ms)
//   frame-navigation:<n>         a frame loads a private-origin page (0), the channel (1) or a
//                                remote page (2) while the top document is the hosted app
//   top-navigation:<n>           the hosted app sends the window to a private-origin page (0),
//                                one with user information (1) or a port (2), the channel (3) or
//                                a remote page (4)
//   request:<n>                  a request for a private-origin page with user information (0)
//                                or a port (1), a local call from a service worker (2) or from
//                                a document while the top document is the hosted app (3)
// (the steps play with the hosted app as the top document)
//   page-asks:<n>                the page has a beforeunload handler: the next <n> prompts
//                                are answered "Stay", later ones "Leave"
//   page-keeps-silently:<n>      the same, but after "Stay" the engine reports nothing of the
//                                navigation (no start, no completion)
//   load-under-way               a load of the hosted app starts and does not complete by itself;
//                                a navigation away (the close's) supersedes it
//   page-hangs                   the page stops answering (its prompt never ends)
//   close                        the window is asked to close (WM_CLOSE)
//   window-close-requested       the page calls window.close()
//   file-navigation              the engine starts opening a dropped file as the top document
//   long-address-failed          the hosted app goes to an address of 230 KB, which fails to
//                                connect (the error page must stay within the engine's limit)
// and, with QM_STAND_IN_REFUSE=<method>, the stand-in fails that method (a registration,
// NavigateToString, put_Response); with QM_STAND_IN_REFUSE_LATER=<method> only once the steps
// have begun, after start-up.

#include <string>
#include <vector>

namespace stand_in {

struct Step {
  std::string verb;
  std::vector<int> values;
  std::string modifiers;  // for keys: "ctrl+shift" and the like
};

// The steps QM_STAND_IN_SCENARIO names; empty when it is unset.
std::vector<Step> scenario();

// Whether QM_STAND_IN_REFUSE names `method`, or QM_STAND_IN_REFUSE_LATER does and the steps
// have begun (then recorded as "refused").
bool refused(const char* method);

// The start-up is over and the scenario's steps begin.
void steps_begin();

}  // namespace stand_in
