/*
 * Turns each engine event into one PageStep and keeps the state later decisions need. Failed
 * loads, refused certificates and repeated process ends meet in show(), which records the error
 * page and marks it as loading; committed() or error_page_refused() then settles that mark, so the
 * backend has to report whichever happens. Hangs are tracked apart from this, in hung_since_ and
 * asking_, which responds() clears together.
 */
#include "nib/browsing/page_recovery.h"

#include <utility>

#include "nib/text/catalogue.h"

namespace nib {
namespace {

bool waits_for_server(PageFailure failure) {
  return failure == PageFailure::no_connection || failure == PageFailure::site_not_found;
}

std::string process_end_detail(ProcessEnd end) {
  return std::string(texts::word(end == ProcessEnd::page_process_out_of_memory
                                     ? texts::Key::detail_process_out_of_memory
                                     : texts::Key::detail_process_ended));
}

}  // namespace

PageRecovery::PageRecovery(std::function<Color()> background)
    : background_(std::move(background)) {}

PageStep PageRecovery::load_failed(std::optional<PageFailure> failure, std::string_view address,
                                   std::string detail) {
  const auto retry = retry_address(address);
  if (!failure || !retry) {
    return {};
  }
  return show(*failure, *retry, std::move(detail));
}

PageStep PageRecovery::certificate_refused(std::string_view address, std::string detail) {
  const auto retry = retry_address(address);
  if (!retry) {
    return {};
  }
  return show(PageFailure::secure_connection_failed, *retry, std::move(detail));
}

void PageRecovery::committed(std::string_view address) {
  prompts_.close_all();  // they asked for the document that is gone
  // show() sets the loading mark, so the first commit after it keeps showing_error_ true; the next
  // finds the mark cleared and turns it false.
  showing_error_ = std::exchange(error_page_loading_, false);
  // The error page's own commit is not recorded, so last_committed_ keeps the web page before it;
  // an empty address changes nothing either.
  if (auto web = retry_address(address); web && !showing_error_) {
    last_committed_ = *std::move(web);
  }
  responds();
}

PageStep PageRecovery::page_unresponsive(WebProcessRestarts::Clock::time_point now) {
  if (prompts_.waiting_for_user()) {
    return {};  // the page waits for the user's answer, not hung
  }
  if (!hung_since_) {
    hung_since_ = now;
    return {PageAction::watch_unresponsive, {}, {}};
  }
  // Reports at 0, 3 and 5 seconds give watch, nothing and ask; asking_ then holds back a second
  // question until an answer or a recovery.
  if (asking_ || now - *hung_since_ < kUnresponsivePromptDelay) {
    return {};
  }
  asking_ = true;
  return {PageAction::ask_whether_to_wait, {}, {}};
}

void PageRecovery::page_responsive() {
  responds();
}

PagePrompts::Id PageRecovery::prompt_opened(std::function<void()> close) {
  // Forgets the hang, so time spent on the prompt does not count toward the delay.
  responds();
  return prompts_.opened(std::move(close));
}

PageStep PageRecovery::prompt_closed(PagePrompts::Id id, bool page_responsive,
                                     WebProcessRestarts::Clock::time_point now) {
  // An id that close_all() already took out is unknown here, so a late answer starts no watch.
  if (!prompts_.closed(id) || prompts_.waiting_for_user() || page_responsive) {
    return {};
  }
  return page_unresponsive(now);
}

PageStep PageRecovery::unresponsive_answered(UnresponsiveAnswer answer,
                                             WebProcessRestarts::Clock::time_point now) {
  if (!asking_) {
    return {};  // the page recovered while the question showed
  }
  asking_ = false;
  if (answer == UnresponsiveAnswer::reload) {
    hung_since_.reset();
    prompts_.close_all();
    return {PageAction::reload, {}, {}};
  }
  // The delay runs anew from the answer, not from the first report.
  hung_since_ = now;
  return {PageAction::watch_unresponsive, {}, {}};
}

void PageRecovery::responds() {
  hung_since_.reset();
  asking_ = false;
}

PageStep PageRecovery::process_ended(ProcessEnd end, std::string_view current_address,
                                     WebProcessRestarts::Clock::time_point now) {
  switch (end) {
    case ProcessEnd::ended_on_purpose:
    case ProcessEnd::helper_process_ended:
      return {};
    case ProcessEnd::page_process_unresponsive:
      return page_unresponsive(now);
    case ProcessEnd::browser_process_ended: {
      responds();
      prompts_.close_all();  // the page is gone with its view
      // The old view cannot be asked where it was: the last committed address says. The error
      // page lives only in the old view: the new one retries its address.
      std::string address = showing_error_             ? shown_.address
                            : !last_committed_.empty() ? last_committed_
                                                       : std::string(current_address);
      // The call stands left of || so that this end is counted even when the address is empty.
      if (browser_restarts_.process_ended(now) == WebProcessEndAction::reload || address.empty()) {
        return {PageAction::recreate_view, std::move(address), {}};
      }
      PageStep step = show(PageFailure::page_crashed, std::move(address),
                           std::string(texts::word(texts::Key::detail_browser_process_ended)));
      // show() asks for the error page in the present view, which is gone; its address and html
      // serve the new one.
      step.action = PageAction::recreate_view;
      return step;
    }
    default:
      break;
  }
  responds();  // an ended process no longer hangs
  prompts_.close_all();
  // Returns before restarts_ counts the end. show() takes its arguments by value, so it can refill
  // shown_ from shown_'s own fields.
  if (showing_error_) {
    // The error page itself lost its process: show it again in a fresh one.
    return show(shown_.failure, shown_.address, shown_.detail);
  }
  if (restarts_.process_ended(now) == WebProcessEndAction::reload || current_address.empty()) {
    return {PageAction::reload, std::string(current_address), {}};
  }
  return show(PageFailure::page_crashed, std::string(current_address), process_end_detail(end));
}

PageStep PageRecovery::network_back() const {
  if (showing_error_ && waits_for_server(shown_.failure)) {
    return {PageAction::retry_error_page, shown_.address, {}};
  }
  return {};
}

PageStep PageRecovery::reload_requested(bool bypass_cache) {
  prompts_.close_all();
  if (showing_error_) {
    return {PageAction::retry_error_page, shown_.address, {}};
  }
  return {bypass_cache ? PageAction::reload_bypassing_cache : PageAction::reload, {}, {}};
}

void PageRecovery::error_page_refused() {
  // Once the error page has committed the mark is cleared, and a refusal changes nothing.
  if (std::exchange(error_page_loading_, false)) {
    showing_error_ = showing_error_before_;
  }
}

PageStep PageRecovery::show(PageFailure failure, std::string address, std::string detail) {
  shown_ = {failure, std::move(address), std::move(detail), background_()};
  // Set on asking, before any commit; the earlier value is kept for error_page_refused() to put
  // back.
  showing_error_before_ = std::exchange(showing_error_, true);
  error_page_loading_ = true;
  return {PageAction::show_error_page, shown_.address, error_page_html(shown_)};
}

}  // namespace nib
