#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace nib {

// The program's own prompts and dialogs that belong to one page and wait for its user:
// permission and clipboard questions, authentication, print, file chooser, the leave-page
// prompt. Each is opened with the way to take it away unanswered, which a reload, a new document
// or the page's close does (close_all): no question is left behind for a page that is gone.
class PagePrompts {
 public:
  using Id = std::uint64_t;

  // A prompt of the page opened; `close` takes it away unanswered (closed() changes nothing
  // for it then).
  Id opened(std::function<void()> close);
  // The prompt was answered or dismissed. False when it was not open (closed already).
  bool closed(Id id);
  // Takes away every open prompt.
  void close_all();

  bool waiting_for_user() const { return !open_.empty(); }

 private:
  std::map<Id, std::function<void()>> open_;
  Id next_ = 1;
};

}  // namespace nib
