// Cost of one page call through the command channel, body reading included. A flood of small
// calls must cost what one small call costs: reading a body takes time in the size of what
// arrived, not in the size of the limit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "nib/shell/builtin_groups.h"
#include "nib/shell/call_body.h"
#include "nib/shell/command_channel.h"
#include "nib/shell/groups/host_state.h"
#include "src/app_context.h"
#include "tests/shell/fakes.h"

namespace {

constexpr std::string_view kLocal = "nib://localhost";
constexpr std::string_view kRemote = "http://127.0.0.1:47631";

struct Host {
  Host() : context(quillmere::make_app_context()) {
    windows.add("main", {"main"}, std::make_unique<nib::testing::FakeWindow>());
    nib::register_builtin_groups(router, context, windows, displays, state);
  }
  nib::Context context;
  nib::WindowRegistry windows;
  nib::testing::FakeDisplays displays;
  nib::HostState state{windows};
  nib::CommandRouter router;
  nib::CommandChannel channel{context.access, windows, router};
};

Host& host() {
  static Host instance;
  return instance;
}

// Reads `body` the way a backend reads a request stream, then hands the call to the channel.
nib::ChannelReply call(const std::string& body, std::string_view origin) {
  std::size_t taken = 0;
  const std::string payload = nib::read_call_body([&](char* buffer, std::size_t size) {
    const std::size_t n = std::min(size, body.size() - taken);
    body.copy(buffer, n, taken);
    taken += n;
    return n;
  });
  return host().channel.handle(
      {"nib-ipc://localhost/plugin%3Aapp%7Cname", origin, payload, "main"});
}

std::string body_of(std::int64_t size) {
  std::string body = "{\"pad\": \"";
  body.append(static_cast<std::size_t>(std::max<std::int64_t>(size - 11, 0)), 'x').append("\"}");
  return body;
}

// One admitted call by body size: 64 B to 1 MiB.
void BM_AdmittedCallByBodySize(benchmark::State& state) {
  const std::string body = body_of(state.range(0));
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    benchmark::DoNotOptimize(call(body, kLocal));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_AdmittedCallByBodySize)->RangeMultiplier(16)->Range(64, 1 << 20);

// A flood of 10000 small calls from a remote page, every one refused; time per call is the
// figure to compare with one small call above.
void BM_FloodOfSmallRefusedCalls(benchmark::State& state) {
  const std::string body = body_of(64);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    for (int i = 0; i < 10000; ++i) {
      benchmark::DoNotOptimize(call(body, kRemote));
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FloodOfSmallRefusedCalls)->Unit(benchmark::kMillisecond);

// For comparison: what every call paid when a body was read into a buffer of the whole limit.
void BM_WholeLimitBufferPerCall(benchmark::State& state) {
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    std::string buffer;
    buffer.resize(nib::kMaxCallPayloadBytes + 1);
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_WholeLimitBufferPerCall);

}  // namespace
