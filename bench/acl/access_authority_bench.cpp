// Cost of deciding one page call against the compiled-in grants (target: under 100 ns each).
#include <benchmark/benchmark.h>

#include <optional>
#include <string_view>

#include "capabilities/compiled_access.h"
#include "nib/acl/access_authority.h"
#include "nib/opener/url_scope.h"

namespace {

using nib::acl::AccessAuthority;
using nib::acl::Origin;
using nib::acl::OriginKind;

// Built on the first call and then reused. The benchmarks call this before their timing loops,
// which keeps construction out of the figures.
const AccessAuthority& authority() {
  static const AccessAuthority instance(quillmere::permission_catalogue(),
                                        quillmere::resolved_access());
  return instance;
}

void decide(benchmark::State& state, std::string_view key, const Origin& origin) {
  const auto& acl = authority();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    // A fresh copy goes through DoNotOptimize on each pass, so the compiler cannot treat the key
    // as a known constant and move the lookup out of the loop.
    std::string_view k = key;
    benchmark::DoNotOptimize(k);
    auto decision = acl.resolve(k, "main", "main", origin);
    // Marks the decision as used; otherwise the call could be dropped as dead code.
    benchmark::DoNotOptimize(decision);
  }
}

void BM_GrantedLocalCall(benchmark::State& state) {
  decide(state, "plugin:window|internal_toggle_maximize", Origin{OriginKind::local, ""});
}
BENCHMARK(BM_GrantedLocalCall);

void BM_RefusedRemoteCall(benchmark::State& state) {
  // Same key as the granted case with only the origin changed, so the two figures can be compared
  // directly.
  decide(state, "plugin:window|internal_toggle_maximize",
         Origin{OriginKind::remote, "https://app.quillmere.example/workspace"});
}
BENCHMARK(BM_RefusedRemoteCall);

void BM_UnknownKey(benchmark::State& state) {
  decide(state, "plugin:window|set_always_on_top", Origin{OriginKind::local, ""});
}
BENCHMARK(BM_UnknownKey);

void BM_OpenUrlScopeCheck(benchmark::State& state) {
  // Resolved once before the loop, so the timed part is check_url_scope alone and not the grant
  // lookup.
  const auto scopes =
      authority()
          .resolve("plugin:opener|open_url", "main", "main", Origin{OriginKind::local, ""})
          .scopes();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
    std::string_view url = "https://docs.example.com/guide/getting-started?tab=2";
    benchmark::DoNotOptimize(url);
    auto result = nib::opener::check_url_scope(scopes, url, std::nullopt);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_OpenUrlScopeCheck);

}  // namespace
