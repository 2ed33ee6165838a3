// Time to answer one request from the embedded table: lookup, Brotli decoding, signature
// sniffing and headers, for the start page, the module script and a miss (which tries all four
// candidates and ends on the start page).
#include <benchmark/benchmark.h>

#include "frontend/embedded_assets.h"
#include "nib/assets/serve_asset.h"

namespace {

void serve(benchmark::State& state, const char* request) {
  const nib::AssetTable& table = quillmere::embedded_assets();
  while (state.KeepRunning()) {
    nib::AssetResponse response = nib::serve_asset(table, request, "nib://localhost");
    benchmark::DoNotOptimize(response);
  }
}

void find_asset(benchmark::State& state, const char* key) {
  const nib::AssetTable& table = quillmere::embedded_assets();
  while (state.KeepRunning()) {
    auto bytes = table.find_asset(key);
    benchmark::DoNotOptimize(bytes);
  }
}

BENCHMARK_CAPTURE(serve, start_page, "nib://localhost/");
BENCHMARK_CAPTURE(serve, module_script, "nib://localhost/assets/index-CWdgzgX7.js");
BENCHMARK_CAPTURE(serve, stylesheet, "nib://localhost/assets/index-pSGieOOU.css");
BENCHMARK_CAPTURE(serve, miss, "nib://localhost/missing.css");
BENCHMARK_CAPTURE(find_asset, absent_key, "/missing.css");

}  // namespace
