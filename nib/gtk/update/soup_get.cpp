/*
 * Fetches an address with blocking GET requests and hands the body to a sink piece by piece.
 * soup_get() sends one request per address and lets update::next_redirect() decide on each
 * redirect, and read_body() applies the size limit to the final answer. An empty result means
 * success; over_limit tells an answer that is too large from other failures.
 */
#include "nib/gtk/update/soup_get.h"

#include <libsoup/soup.h>

#include <vector>

#include "nib/update/update_redirect.h"

namespace nib::gtk {
namespace {

std::optional<SoupFailure> failure(std::string text, bool over_limit = false) {
  return SoupFailure{std::move(text), over_limit};
}

// Takes over `error` and frees it, after copying its message.
std::string error_text(GError* error) {
  std::string text = error != nullptr ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

// Reads the body of an answer into `sink`, at most `limit` bytes.
std::optional<SoupFailure> read_body(
    GInputStream* body, std::uint64_t limit,
    const std::function<bool(std::span<const std::uint8_t>)>& sink) {
  std::vector<std::uint8_t> buffer(std::size_t{64} * 1024);
  std::uint64_t total = 0;
  for (;;) {
    GError* error = nullptr;
    const gssize read = g_input_stream_read(body, buffer.data(), buffer.size(), nullptr, &error);
    if (read < 0) {
      return failure("cannot read the answer: " + error_text(error));
    }
    if (read == 0) {
      return std::nullopt;
    }
    total += static_cast<std::uint64_t>(read);
    // Checked before the sink is called, so the sink never gets more than `limit` bytes in total.
    // With a limit of 65536, exactly 65536 bytes pass and one more fails.
    if (total > limit) {
      return failure("the answer is larger than allowed", true);
    }
    // A sink that answers false ends in a failure too, with over_limit left false.
    if (!sink(std::span(buffer).first(static_cast<std::size_t>(read)))) {
      return failure("the download was stopped");
    }
  }
}

}  // namespace

std::optional<SoupFailure> soup_get(
    const std::string& url, const update::UpdateIdentity& self, std::uint64_t limit,
    const std::function<bool(std::span<const std::uint8_t>)>& sink) {
  // The 30 seconds limit a connection that stalls, not the length of the whole download.
  SoupSession* session = soup_session_new_with_options("timeout", 30, "idle-timeout", 30, nullptr);
  std::string address = url;
  std::optional<SoupFailure> result;
  for (int followed = 0;; ++followed) {
    SoupMessage* message = soup_message_new("GET", address.c_str());
    if (message == nullptr) {
      result = failure("not an address: " + address);
      break;
    }
    // Without this flag libsoup would follow redirects itself and next_redirect() would never see
    // them.
    soup_message_add_flags(message, SOUP_MESSAGE_NO_REDIRECT);
    GError* error = nullptr;
    GInputStream* body = soup_session_send(session, message, nullptr, &error);
    if (body == nullptr) {
      result = failure("cannot read " + address + ": " + error_text(error));
      g_object_unref(message);
      break;
    }
    const guint status = soup_message_get_status(message);
    bool again = false;
    if (SOUP_STATUS_IS_REDIRECTION(status)) {
      const char* location =
          soup_message_headers_get_one(soup_message_get_response_headers(message), "Location");
      // `followed` is 0 at the first redirect and counts those already taken. A missing Location
      // is passed on as empty text.
      const update::RedirectStep step =
          update::next_redirect(address, location != nullptr ? location : "", followed, self);
      if (step.verdict == update::RedirectVerdict::follow) {
        address = step.url;
        again = true;
      } else {
        result = failure("redirect from " + address + " not followed: " +
                         std::string(update::redirect_verdict_text(step.verdict)));
      }
    } else if (status != SOUP_STATUS_OK) {
      result = failure(address + " answered " + std::to_string(status));
    } else {
      result = read_body(body, limit, sink);
    }
    // Redirects and error answers have a body stream too, so it is closed and released on each
    // pass before the next request.
    g_input_stream_close(body, nullptr, nullptr);
    g_object_unref(body);
    g_object_unref(message);
    if (!again) {
      break;
    }
  }
  g_object_unref(session);
  return result;
}

}  // namespace nib::gtk
