#pragma once

#include "nib/acl/access_authority.h"
#include "nib/shell/channel_call.h"
#include "nib/shell/command_router.h"
#include "nib/shell/window_registry.h"

namespace nib {

// Turns each request that reaches the channel scheme into a decided, dispatched call:
//  1. the address names the command key (percent-encoded, UTF-8);
//  2. the calling window and web view are those the request came through;
//  3. the caller's origin is the Origin header the engine set, unless the engine told of a
//     caller that has none the host admits (admitted_origin in call_origin.h: a worker, or a
//     private-origin document under a remote top document);
//  4. the access authority decides with labels and origin. A call off the channel address,
//     with a key that is not UTF-8, without an origin or from an unknown web view is refused
//     like any call the authority refuses, with "Command <key> not allowed by ACL", before
//     anything about its payload is looked at;
//  5. oversized payloads are refused before anything is parsed;
//  6. the payload must be a UTF-8 JSON object; it becomes the call's arguments;
//  7. the router runs the call.
// Every failure becomes an error reply; nothing a page sends makes the host stop.
class CommandChannel {
 public:
  CommandChannel(const acl::AccessAuthority& authority, const WindowRegistry& windows,
                 const CommandRouter& router)
      : authority_(authority), windows_(windows), router_(router) {}

  ChannelReply handle(const ChannelRequest& request) const;

 private:
  const acl::AccessAuthority& authority_;
  const WindowRegistry& windows_;
  const CommandRouter& router_;
};

}  // namespace nib
