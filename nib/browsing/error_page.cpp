#include "nib/browsing/error_page.h"

#include <cstdio>

#include "nib/browsing/error_page_texts.h"
#include "nib/browsing/local_server.h"

namespace nib {
namespace {

std::string css_colour(const Color& color) {
  // Holds "#", six hex digits and the terminating null; snprintf cuts off anything longer.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red, color.green, color.blue);
  return text;
}

// Dark text on a light background and light text on a dark one (relative luminance, sRGB
// weights, without the gamma curve: enough to pick a side).
bool is_dark(const Color& color) {
  // The weights add up to 1000, so the middle is scaled by 1000 too and the sum stays in integers.
  // Pure green gives 255 * 587 = 149685, which is light; pure red gives 76245, which is dark.
  constexpr int kRed = 299;
  constexpr int kGreen = 587;
  constexpr int kBlue = 114;
  constexpr int kMiddle = 128 * 1000;
  return color.red * kRed + color.green * kGreen + color.blue * kBlue < kMiddle;
}

// Retries once: by the button, when the engine reports the network back, or when a quiet
// request to the address is answered at all (pauses of 1, 2, 4 ... up to 30 s between tries).
// location.replace() puts the address in the error page's place in history.
constexpr std::string_view kScript = R"js(
(() => {
  const button = document.getElementById('retry');
  const address = button.dataset.address;
  let leaving = false;
  window.nibRetry = () => {
    if (!leaving && address) {
      leaving = true;
      location.replace(address);
    }
  };
  button.addEventListener('click', window.nibRetry);
  if (document.body.dataset.waitForServer !== 'yes') return;
  addEventListener('online', window.nibRetry);
  let pause = 1000;
  const probe = () => fetch(address, {mode: 'no-cors', cache: 'no-store', credentials: 'omit'})
    .then(window.nibRetry, () => {
      pause = Math.min(pause * 2, 30000);
      setTimeout(probe, pause);
    });
  setTimeout(probe, pause);
})();
)js";

// The longest start of `text` within `limit` bytes that ends between whole UTF-8 characters
// (a stray continuation byte counts as a character of its own).
std::string_view utf8_start(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) {
    return text;
  }
  std::size_t end = limit;
  // A character is at most four bytes: at most three continuation bytes are walked back over.
  for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80;
       ++back) {
    --end;
  }
  if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    end = limit;  // not a character's continuation at all
  }
  return text.substr(0, end);
}

}  // namespace

std::string error_page_shown_address(std::string_view address) {
  constexpr std::string_view kEllipsis = "\u2026";
  if (address.size() <= kErrorPageAddressLimit) {
    return std::string(address);
  }
  return std::string(utf8_start(address, kErrorPageAddressLimit - kEllipsis.size())) +
         std::string(kEllipsis);
}

std::string error_page_retry_address(std::string_view address) {
  if (address.size() <= kErrorPageAddressLimit) {
    return std::string(address);
  }
  const std::size_t scheme_end = address.find("://");
  if (scheme_end == std::string_view::npos) {
    return {};
  }
  const std::size_t host_start = scheme_end + 3;
  std::string_view authority = address.substr(host_start);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  std::string site = std::string(address.substr(0, host_start)) + std::string(authority) + "/";
  return site.size() <= kErrorPageAddressLimit ? site : std::string();
}

std::string escape_html(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // One pass over the input, so the "&" of an added entity is not escaped again: "<" becomes
  // "&lt;", not "&amp;lt;".
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string error_page_html(const ErrorPage& page) {
  const texts::FailureWords words =
      texts::failure_words(page.failure, on_local_server(page.address));
  const bool dark = is_dark(page.background);
  const std::string background = css_colour(page.background);
  const char* text_colour = dark ? "#f2f2f2" : "#1f1f1f";
  const bool waits_for_server =
      page.failure == PageFailure::no_connection || page.failure == PageFailure::site_not_found;
  const std::string shown_address = escape_html(error_page_shown_address(page.address));
  const std::string retry_address = escape_html(error_page_retry_address(page.address));

  std::string html;
  html.reserve(4096);
  html += "<!DOCTYPE html>\n<html lang=\"";
  html += escape_html(texts::shown_catalogue().language);
  html += "\"><head><meta charset=\"utf-8\">\n";
  html +=
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'; script-src 'unsafe-inline'; connect-src http: https:\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width\">\n<title>";
  html += escape_html(texts::word(texts::Key::error_page_title));
  html += "</title>\n<style>\n:root { color-scheme: ";
  html += dark ? "dark" : "light";
  html +=
      "; }\nbody { margin: 0; min-height: 100vh; display: flex; align-items: center; "
      "justify-content: center; font-family: system-ui, sans-serif; background: ";
  html += background;
  html += "; color: ";
  html += text_colour;
  html +=
      "; }\nmain { max-width: 32rem; padding: 2rem; }\nh1 { font-size: 1.5rem; "
      "font-weight: 600; margin: 0 0 .75rem; }\np { line-height: 1.5; margin: 0 0 1.25rem; }\n"
      "button { font: inherit; padding: .5rem 1.5rem; border-radius: .375rem; cursor: pointer; }"
      "\nsmall { display: block; margin-top: 2rem; opacity: .7; font-size: .8rem; "
      "overflow-wrap: anywhere; }\n</style></head>\n<body data-failure=\"";
  html += escape_html(words.heading);
  html += "\" data-wait-for-server=\"";
  html += waits_for_server ? "yes" : "no";
  html += "\">\n<main>\n<h1>";
  html += escape_html(words.heading);
  html += "</h1>\n<p>";
  html += escape_html(words.explanation);
  html += "</p>\n<button id=\"retry\" type=\"button\" autofocus data-address=\"";
  html += retry_address;
  html += "\">";
  html += escape_html(texts::word(texts::Key::error_retry));
  html += "</button>\n<small><span id=\"address\">";
  html += shown_address;
  html += "</span><br><span id=\"detail\">";
  html += escape_html(page.detail);
  html += "</span></small>\n</main>\n<script>";
  html += kScript;
  html += "</script>\n</body></html>\n";
  return html;
}

}  // namespace nib
