#include "nib/browsing/page_recovery.h"

#include <utility>

namespace nib {
namespace {

bool waits_for_server(PageFailure failure) {
  return failure == PageFailure::no_connection || failure == PageFailure::site_not_found;
}

const char* process_end_detail(ProcessEnd end) {
  switch (end) {
    case ProcessEnd::page_process_out_of_memory:
      return "the page's process ran out of memory";
    case ProcessEnd::page_process_unresponsive:
      return "the page's process stopped responding";
    default:
      return "the page's process ended unexpectedly";
  }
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

void PageRecovery::committed() {
  showing_error_ = std::exchange(error_page_loading_, false);
}

PageStep PageRecovery::process_ended(ProcessEnd end, std::string_view current_address,
                                     WebProcessRestarts::Clock::time_point now) {
  switch (end) {
    case ProcessEnd::ended_on_purpose:
    case ProcessEnd::helper_process_ended:
      return {};
    case ProcessEnd::browser_process_ended:
      // The error page lives only in the old view: the new one retries its address.
      return {PageAction::recreate_view,
              showing_error_ ? shown_.address : std::string(current_address),
              {}};
    default:
      break;
  }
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

PageStep PageRecovery::reload_requested(bool bypass_cache) const {
  if (showing_error_) {
    return {PageAction::retry_error_page, shown_.address, {}};
  }
  return {bypass_cache ? PageAction::reload_bypassing_cache : PageAction::reload, {}, {}};
}

PageStep PageRecovery::show(PageFailure failure, std::string address, std::string detail) {
  shown_ = {failure, std::move(address), std::move(detail), background_()};
  showing_error_ = true;
  error_page_loading_ = true;
  return {PageAction::show_error_page, shown_.address, error_page_html(shown_)};
}

}  // namespace nib
