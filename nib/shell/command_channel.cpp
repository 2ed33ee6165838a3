#include "nib/shell/command_channel.h"

#include <exception>
#include <string>
#include <utility>

#include "nib/acl/access_messages.h"
#include "nib/shell/call_origin.h"
#include "nib/shell/texts.h"
#include "nib/text/percent_decode.h"
#include "nib/text/utf8.h"

namespace nib {
namespace {

ChannelReply error_reply(std::string text) {
  return {false, std::move(text)};
}

ChannelReply reply_from(const CommandResult& result) {
  if (!result.ok()) {
    return error_reply(result.error());
  }
  // Strings the host answers with (titles, names) are UTF-8 from the system; replace rather
  // than fail on any that is not.
  return {true, result.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

}  // namespace

ChannelReply CommandChannel::handle(const ChannelRequest& request) const {
  // Admission comes before anything about the call is judged: a refused caller gets the one
  // refusal text whatever else is wrong with its call, and learns nothing about its payload.
  // An address off the channel or a key that is not UTF-8 names no granted command.
  const bool on_channel = request.address.starts_with(kChannelAddressPrefix);
  const std::string_view encoded_key =
      on_channel ? request.address.substr(kChannelAddressPrefix.size()) : request.address;
  std::string key = percent_decode(encoded_key);
  const bool key_is_text = is_valid_utf8(key);
  if (!key_is_text) {
    // The refusal names the key as the page wrote it, and stays text.
    key = repair_utf8(encoded_key);
  }
  const auto caller = windows_.find_webview(request.webview_label);
  const auto origin = admitted_origin(request);
  if (!on_channel || !key_is_text || !caller || !origin) {
    return error_reply(acl::not_allowed_by_acl_text(key));
  }
  const acl::Decision decision =
      authority_.resolve(key, caller->window_label, caller->webview_label, *origin);
  if (!decision.may_run()) {
    return error_reply(acl::not_allowed_by_acl_text(key));
  }

  if (request.payload.size() > kMaxCallPayloadBytes) {
    return error_reply(texts::payload_too_large(kMaxCallPayloadBytes));
  }
  if (!is_valid_utf8(request.payload)) {
    return error_reply(texts::payload_not_utf8());
  }
  nlohmann::json args;
  try {
    args = nlohmann::json::parse(request.payload);
  } catch (const nlohmann::json::exception& error) {
    // A syntax error, and also a number too large for a double ("1e999"), which the parser
    // reports as out of range. The message quotes the bytes the parser stopped at, which may be
    // part of one character.
    return error_reply(texts::payload_malformed(repair_utf8(error.what())));
  }
  if (!args.is_object()) {
    return error_reply(texts::payload_not_object(args.type_name()));
  }

  const CallContext context{caller->window_label, caller->webview_label, decision.scopes()};
  try {
    return reply_from(router_.dispatch(key, args, context));
  } catch (const std::exception& error) {
    return error_reply(error.what());
  }
}

}  // namespace nib
