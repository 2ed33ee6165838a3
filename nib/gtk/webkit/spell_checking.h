#pragma once

#include <webkit2/webkit2.h>

namespace nib::gtk {

// Spell checking of editable fields in the user's languages, turned on when the user first types
// in a web view. Loading the dictionaries takes the engine tens of milliseconds and several
// megabytes, which an application that is only read never needs, and which would otherwise hold
// up the page process's start.
class SpellChecking {
 public:
  explicit SpellChecking(WebKitWebContext* context) : context_(context) {}

  // Turns spell checking on, once; called before a key press reaches the page.
  void enable();

 private:
  WebKitWebContext* context_;
  bool enabled_ = false;
};

}  // namespace nib::gtk
