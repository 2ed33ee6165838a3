#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", clang) and runs the asset-serving fuzzer and the
# image decoder's for a bounded time. Exits non-zero when a fuzzer finds a crash or a malformed
# response.
#
#   QM_FUZZ_SECONDS   how long to fuzz the asset server (default 60)
#   QM_FUZZ_IMAGE_SECONDS   how long to fuzz the image decoder (default 20)
#   QM_FUZZ_JOBS      build parallelism (default: number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${QM_FUZZ_SECONDS:-60}"
jobs="${QM_FUZZ_JOBS:-$(nproc)}"
build_dir=build/fuzz
fuzzer="$build_dir/nib/assets/fuzz/serve_asset_fuzz"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target serve_asset_fuzz image_decode_fuzz -j "$jobs"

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

# The image decoder, seeded with the project's own pictures (PNG, and ICO with BMP and PNG
# entries).
image_seconds="${QM_FUZZ_IMAGE_SECONDS:-20}"
image_corpus="$build_dir/fuzz-corpus/image_decode"
image_artifacts="$build_dir/fuzz-artifacts/image_decode/"
mkdir -p "$image_corpus" "$image_artifacts"
cp icons/32x32.png icons/icon.ico "$image_corpus/"
echo "fuzzing the image decoder for ${image_seconds}s"
"$build_dir/nib/image/fuzz/image_decode_fuzz" -max_total_time="$image_seconds" -max_len=65536 \
  -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$image_artifacts" -print_final_stats=1 \
  "$image_corpus"
