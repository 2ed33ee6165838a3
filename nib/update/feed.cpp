/*
 * Reads an update feed in two stages. parse_feed_envelope takes the outer JSON apart and decodes
 * its Base64 parts; parse_feed_payload then reads the decoded payload as a second JSON document.
 * No signature is verified here, so a caller has to do that on the envelope's bytes between the
 * two stages. Parsing is all or nothing: a missing, mistyped or out-of-range field yields nullopt,
 * while members with unknown names are ignored.
 */
#include "nib/update/feed.h"

#include <nlohmann/json.hpp>

#include "nib/update/base64.h"

namespace nib::update {
namespace {

using nlohmann::json;

// The type must match exactly: number_unsigned turns away -1 and 1.0 alike. The result points into
// object and is valid only as long as that document lives.
const json* field(const json& object, const char* name, json::value_t type) {
  const auto found = object.find(name);
  if (found == object.end() || found->type() != type) {
    return nullptr;
  }
  return &*found;
}

bool is_lower_hex(std::string_view text) {
  return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Refuses a range that runs past the end, so a success also proves that text has at least at +
// count characters. parse_rfc3339 relies on this. The value is not checked for overflow; callers
// ask for at most four digits.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) {
    return std::nullopt;
  }
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return std::nullopt;
    }
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t days_from_civil(std::int64_t year, int month, int day) {
  // The year is counted from March, which puts the leap day at its very end: January and February
  // belong to the year before.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  // Days since 1 March, with months numbered from March as 0. For 1 April the month is 1, and (153
  // + 2) / 5 gives the 31 days of March.
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // 146097 is the number of days in 400 years, and 719468 the days from 0000-03-01 to 1970-01-01.
  // For 1970-01-01 the era is 4 and the day of the era 135080, so 584388 + 135080 - 719468 gives
  // 0.
  return era * 146097 + day_of_era - 719468;
}

// month must be 1 to 12, as it indexes the table.
int days_in_month(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool is_sha256_text(std::string_view text) {
  return text.size() == 64 && is_lower_hex(text);
}

// An installer's three fields; nothing when any is missing or wrong.
std::optional<FeedInstaller> parse_installer(const json& object) {
  const json* url = field(object, "url", json::value_t::string);
  const json* size = field(object, "size", json::value_t::number_unsigned);
  const json* sha256 = field(object, "sha256", json::value_t::string);
  if (url == nullptr || size == nullptr || sha256 == nullptr ||
      !is_sha256_text(sha256->get_ref<const std::string&>())) {
    return std::nullopt;
  }
  return FeedInstaller{url->get<std::string>(), size->get<std::uint64_t>(),
                       sha256->get<std::string>()};
}

}  // namespace

std::optional<FeedEnvelope> parse_feed_envelope(std::string_view text) {
  // With exceptions turned off, malformed JSON gives a discarded value, which is not an object and
  // so fails the next test.
  const json document = json::parse(text, nullptr, false);
  if (!document.is_object()) {
    return std::nullopt;
  }
  const json* payload = field(document, "payload", json::value_t::string);
  const json* signatures = field(document, "signatures", json::value_t::array);
  if (payload == nullptr || signatures == nullptr) {
    return std::nullopt;
  }
  FeedEnvelope envelope;
  auto payload_bytes = base64_decode(payload->get_ref<const std::string&>());
  if (!payload_bytes) {
    return std::nullopt;
  }
  envelope.payload = std::move(*payload_bytes);
  // One malformed entry rejects the whole envelope, even if the others are well formed. An empty
  // array passes and leaves no signature to match.
  for (const json& entry : *signatures) {
    if (!entry.is_object()) {
      return std::nullopt;
    }
    const json* keyid = field(entry, "keyid", json::value_t::string);
    const json* sig = field(entry, "sig", json::value_t::string);
    if (keyid == nullptr || sig == nullptr) {
      return std::nullopt;
    }
    auto signature = base64_decode(sig->get_ref<const std::string&>());
    if (!signature) {
      return std::nullopt;
    }
    envelope.signatures.push_back({keyid->get<std::string>(), std::move(*signature)});
  }
  return envelope;
}

std::optional<FeedPayload> parse_feed_payload(std::span<const std::uint8_t> bytes) {
  const json document = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!document.is_object()) {
    return std::nullopt;
  }
  FeedPayload payload;
  // Each name is paired with a pointer to the member it fills, so the loop writes straight into
  // payload.
  for (auto [name, target] :
       {std::pair{"product", &payload.product}, std::pair{"channel", &payload.channel},
        std::pair{"version", &payload.version}}) {
    const json* value = field(document, name, json::value_t::string);
    if (value == nullptr) {
      return std::nullopt;
    }
    *target = value->get<std::string>();
  }
  const json* serial = field(document, "serial", json::value_t::number_unsigned);
  const json* rollout = field(document, "rollout", json::value_t::number_unsigned);
  const json* expires = field(document, "expires", json::value_t::string);
  if (serial == nullptr || rollout == nullptr || expires == nullptr) {
    return std::nullopt;
  }
  payload.serial = serial->get<std::uint64_t>();
  // Compared at full width before the cast to int, which could otherwise turn a huge number into
  // one within the range.
  if (rollout->get<std::uint64_t>() > 100) {
    return std::nullopt;
  }
  payload.rollout = static_cast<int>(rollout->get<std::uint64_t>());
  const auto expiry = parse_rfc3339(expires->get_ref<const std::string&>());
  if (!expiry) {
    return std::nullopt;
  }
  payload.expires = *expiry;
  // Leaving "installers" out is allowed, but once present it must be an object with at least one
  // entry, and each entry must be complete.
  if (document.contains("installers")) {
    const json* installers = field(document, "installers", json::value_t::object);
    if (installers == nullptr || installers->empty()) {
      return std::nullopt;
    }
    for (const auto& [kind, entry] : installers->items()) {
      auto installer = entry.is_object() ? parse_installer(entry) : std::nullopt;
      if (!installer) {
        return std::nullopt;
      }
      payload.installers.emplace(kind, std::move(*installer));
    }
  }
  // The payload's own installer: all three fields, or (in a feed naming installers per kind)
  // none of them.
  const bool own_left_out =
      !document.contains("url") && !document.contains("size") && !document.contains("sha256");
  // One of the three fields is enough to demand them all: "url" alone beside a valid "installers"
  // fails. Without "installers" they are required in any case.
  if (!own_left_out || payload.installers.empty()) {
    auto own = parse_installer(document);
    if (!own) {
      return std::nullopt;
    }
    payload.url = std::move(own->url);
    payload.size = own->size;
    payload.sha256 = std::move(own->sha256);
  }
  // Tested with contains first because field returns null both for an absent member and for a
  // wrong type, and only the second is an error.
  if (document.contains("notes")) {
    const json* notes = field(document, "notes", json::value_t::string);
    if (notes == nullptr) {
      return std::nullopt;
    }
    payload.notes = notes->get<std::string>();
  }
  return payload;
}

std::optional<FeedInstaller> installer_for_kind(const FeedPayload& payload,
                                                std::string_view package_kind) {
  // An entry under the kind's own name wins over the payload's own installer, for "nsis" too. The
  // map's std::less<> lets a string_view be looked up without building a string.
  if (const auto named = payload.installers.find(package_kind); named != payload.installers.end()) {
    return named->second;
  }
  // The url is empty when the payload's own fields were left out, and then there is nothing to
  // fall back on.
  if ((package_kind == "nsis" || package_kind.empty()) && !payload.url.empty()) {
    return FeedInstaller{payload.url, payload.size, payload.sha256};
  }
  return std::nullopt;
}

std::optional<std::int64_t> parse_rfc3339(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS
  const auto year = digits(text, 0, 4);
  const auto month = digits(text, 5, 2);
  const auto day = digits(text, 8, 2);
  const auto hour = digits(text, 11, 2);
  const auto minute = digits(text, 14, 2);
  const auto second = digits(text, 17, 2);
  // The order of these tests matters. Six successful reads prove at least 19 characters, so the
  // separators can be indexed, and the month is checked before days_in_month uses it as an index.
  if (!year || !month || !day || !hour || !minute || !second || text[4] != '-' || text[7] != '-' ||
      (text[10] != 'T' && text[10] != 't') || text[13] != ':' || text[16] != ':' || *month < 1 ||
      *month > 12 || *day < 1 || *day > days_in_month(*year, *month) || *hour > 23 ||
      *minute > 59 || *second > 60) {
    return std::nullopt;
  }
  std::size_t at = 19;
  // A fraction is checked and dropped, not rounded: "12:00:00.9" counts as 12:00:00. A "." with no
  // digit after it fails.
  if (at < text.size() && text[at] == '.') {
    ++at;
    const std::size_t first_digit = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      ++at;
    }
    if (at == first_digit) {
      return std::nullopt;
    }
  }
  std::int64_t offset = 0;
  // All that remains must be the zone, so a missing zone or trailing text fails.
  const std::string_view zone = text.substr(std::min(at, text.size()));
  if (zone == "Z" || zone == "z") {
    offset = 0;
  } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
    const auto offset_hours = digits(zone, 1, 2);
    const auto offset_minutes = digits(zone, 4, 2);
    if (!offset_hours || !offset_minutes || *offset_hours > 23 || *offset_minutes > 59) {
      return std::nullopt;
    }
    // Seconds the local time is ahead of UTC: "+01:30" gives 5400 and "-01:30" gives -5400.
    // Subtracting it below turns 12:00+01:30 into 10:30 UTC.
    offset = (std::int64_t{*offset_hours} * 60 + *offset_minutes) * 60 * (zone[0] == '+' ? 1 : -1);
  } else {
    return std::nullopt;
  }
  // A leap second, written as 60, counts as second 59 of the same minute, so it does not spill
  // into the next one.
  const std::int64_t seconds = days_from_civil(*year, *month, *day) * 86400 +
                               std::int64_t{*hour} * 3600 + std::int64_t{*minute} * 60 +
                               std::min(*second, 59);
  return seconds - offset;
}

// Eight bytes make the 16 digits; a shorter input is used whole.
std::string keyid_of(std::span<const std::uint8_t> sha256_of_der) {
  return hex(sha256_of_der.first(std::min<std::size_t>(8, sha256_of_der.size())));
}

}  // namespace nib::update
