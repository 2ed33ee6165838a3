#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang) and runs the asset-serving fuzzer for a
# bounded time. Exits non-zero when the fuzzer finds a crash or a malformed response.
#
#   QM_FUZZ_SECONDS   how long to fuzz (default 60)
#   QM_FUZZ_JOBS      build parallelism (default: number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${QM_FUZZ_SECONDS:-60}"
jobs="${QM_FUZZ_JOBS:-$(nproc)}"
build_dir=build/fuzz
fuzzer="$build_dir/nib/assets/fuzz/serve_asset_fuzz"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target serve_asset_fuzz -j "$jobs"

# Seed inputs: the addresses the web view really sends, plus a few known-awkward shapes. The
# corpus and any crash reproducers live in the build folder only.
corpus="$build_dir/fuzz-corpus/serve_asset"
artifacts="$build_dir/fuzz-artifacts/serve_asset/"
mkdir -p "$corpus" "$artifacts"
seed=0
for request in "nib://localhost" "nib://localhost/" "/index.html" \
    "nib://localhost/assets/index-CWdgzgX7.js?x=1#top" "/assets/index-CWdgzgX7%2Ejs" \
    "/assets//index-pSGieOOU.css" "/assets/./index-pSGieOOU.css" "/Assets/index-pSGieOOU.css" \
    "/index" "/missing.svg" "/%2e%2e/%2e%2e/etc/passwd" "/a\\b/%C0%AF/%FF%" "/x.html/"; do
  printf '%s' "$request" >"$corpus/seed-$seed"
  seed=$((seed + 1))
done

echo "fuzzing serve_asset for ${seconds}s"
"$fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus"
