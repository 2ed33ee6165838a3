/*
 * Derives a content type from the bytes of a body by trying the signature table in its order and
 * stopping at the first hit. A signature matches through one of its byte forms, whose two runs
 * must both be present, or through the HTML tag test.
 */
#include "nib/assets/content_sniffer.h"

#include <algorithm>

#include "nib/assets/file_signatures.h"

namespace nib {
namespace {

// Bytes that may precede the first tag of an HTML text.
constexpr std::string_view html_leading_space = "\t\n\f\r ";

std::string_view as_text(std::span<const unsigned char> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool run_matches(std::string_view data, const ByteRun& run) {
  if (run.bytes.empty()) return true;
  // substr throws for an offset beyond the end, so short data is turned away first.
  if (run.offset >= data.size()) return false;
  if (run.window == 0) return data.substr(run.offset).starts_with(run.bytes);
  // The area is longer than the window by the run itself, so that a run can still start at the
  // last allowed place: offset 8, window 64 and 4 bytes search 68 bytes, with starts from 8 to 72.
  const std::string_view area = data.substr(run.offset, run.window + run.bytes.size());
  return area.find(run.bytes) != std::string_view::npos;
}

char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view upper_prefix) {
  return text.size() >= upper_prefix.size() &&
         std::equal(upper_prefix.begin(), upper_prefix.end(), text.begin(),
                    [](char p, char t) { return p == ascii_upper(t); });
}

bool is_html(std::string_view data) {
  const std::size_t start = data.find_first_not_of(html_leading_space);
  if (start == std::string_view::npos) return false;
  const std::string_view text = data.substr(start);
  return std::any_of(
      html_tag_prefixes().begin(), html_tag_prefixes().end(), [text](std::string_view prefix) {
        // A text that ends with the prefix has no next byte to read. That next byte is what keeps
        // "<B" from matching "<BUTTON>".
        if (!starts_with_ignoring_case(text, prefix) || text.size() == prefix.size()) {
          return false;
        }
        const char next = text[prefix.size()];
        return next == ' ' || next == '>';
      });
}

bool signature_matches(std::string_view data, const FileSignature& signature) {
  if (signature.rule == SignatureRule::html_tag) return is_html(data);
  // Only the forms in use are tried: the spare ones hold empty runs, which match any data.
  const auto forms = std::span(signature.forms).first(signature.form_count);
  return std::any_of(forms.begin(), forms.end(), [data](const SignatureForm& form) {
    return run_matches(data, form.first) && run_matches(data, form.second);
  });
}

}  // namespace

std::optional<std::string_view> sniff_content_type(std::span<const unsigned char> bytes) {
  const std::string_view data = as_text(bytes);
  for (const FileSignature& signature : file_signatures()) {
    if (signature_matches(data, signature)) return signature.content_type;
  }
  return std::nullopt;
}

}  // namespace nib
