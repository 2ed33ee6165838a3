// libFuzzer target: the command channel's handling of one request (address, Origin header,
// calling web view, payload) with the program's compiled-in grants over fake windows. Every
// reply must be UTF-8, and a caller that is not the local page in "main" must never be answered
// with success nor learn anything but the refusal text for a framework command. The framework's
// channel-data call passes without a grant test; it must never succeed here, where no caller owns
// any queued data.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "fuzz/require.h"
#include "nib/acl/command_key.h"
#include "nib/shell/builtin_groups.h"
#include "nib/shell/command_channel.h"
#include "nib/shell/groups/host_state.h"
#include "nib/text/percent_decode.h"
#include "nib/text/utf8.h"
#include "src/app_context.h"
#include "tests/shell/fakes.h"

namespace {

struct Host {
  Host() : context(quillmere::make_app_context()) {
    windows.add("main", {"main"}, std::make_unique<nib::testing::FakeWindow>());
    windows.add("other", {"other"}, std::make_unique<nib::testing::FakeWindow>());
    nib::register_builtin_groups(router, context, windows, displays, state);
  }
  nib::Context context;
  nib::WindowRegistry windows;
  nib::testing::FakeDisplays displays;
  nib::HostState state{windows};
  nib::CommandRouter router;
  nib::CommandChannel channel{context.access, windows, router};
};

constexpr std::array<const char*, 5> kOrigins{"nib://localhost", "http://127.0.0.1:47631", "null",
                                              "", "nib://localhost:1"};
constexpr std::array<const char*, 3> kWebviews{"main", "other", "ghost"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Host host;
  FuzzedDataProvider input(data, size);

  std::optional<std::string> origin;
  const std::size_t origin_choice = input.ConsumeIntegralInRange<std::size_t>(0, kOrigins.size());
  if (origin_choice < kOrigins.size()) {
    origin = kOrigins[origin_choice];
  } else if (input.ConsumeBool()) {
    origin = input.ConsumeRandomLengthString(64);
  }
  const std::string webview = input.ConsumeBool()
                                  ? kWebviews[input.ConsumeIntegralInRange<std::size_t>(0, 2)]
                                  : input.ConsumeRandomLengthString(16);
  std::string address = input.ConsumeBool() ? std::string(nib::kChannelAddressPrefix) : "";
  address += input.ConsumeRandomLengthString(256);
  const std::string payload = input.ConsumeRemainingBytesAsString();

  const nib::ChannelReply reply = host.channel.handle(
      {address, origin ? std::optional<std::string_view>(*origin) : std::nullopt, payload,
       webview});

  if (!nib::is_valid_utf8(reply.body)) {
    std::fprintf(stderr, "reply: %s\n", reply.body.c_str());
  }
  fuzz::require(nib::is_valid_utf8(reply.body), "reply is not UTF-8");
  // A framework command ("plugin:" key), a key that is not UTF-8 or an address off the channel
  // is decided by the grants; only the local page in "main" holds any. The channel-data call is
  // the one "plugin:" key the grants do not decide: any caller reaches it, and since this host
  // queues no data, none may be answered with success (a payload error is a fair answer).
  const bool on_channel = address.starts_with(nib::kChannelAddressPrefix);
  const std::string key = nib::percent_decode(
      std::string_view(address).substr(on_channel ? nib::kChannelAddressPrefix.size() : 0));
  const bool channel_fetch = on_channel && key == nib::acl::kChannelFetchKey;
  if (channel_fetch) {
    fuzz::require(!reply.ok, "the channel-data call answered with success for data nobody owns");
  }
  const bool decided = !on_channel ||
                       (key.starts_with(nib::acl::kPluginKeyPrefix) && !channel_fetch) ||
                       !nib::is_valid_utf8(key);
  const bool local_main = origin == "nib://localhost" && webview == "main";
  if (decided && !local_main) {
    fuzz::require(!reply.ok, "a refused caller was answered with success");
    fuzz::require(reply.body.starts_with("Command ") && reply.body.ends_with(" not allowed by ACL"),
                  "a refused caller got a text other than the refusal");
  }
  return 0;
}
