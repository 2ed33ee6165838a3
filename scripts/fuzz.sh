#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "asan": clang, ASan + UBSan, the build whose unit tests
# scripts/test.sh runs) and runs each for a bounded time, starting from its seed inputs in
# fuzz/corpus/<target>/. Exits non-zero when a fuzzer finds a crash, a sanitizer report or a
# broken property.
#
#   scripts/fuzz.sh [target...]   all targets when none is named
#   QM_FUZZ_SECONDS   how long to fuzz each target (default 15 s a target)
#   QM_FUZZ_JOBS      build parallelism (default: number of cores)
#
# New inputs and any crash reproducers stay in build/asan (fuzz-corpus/, fuzz-artifacts/).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${QM_FUZZ_SECONDS:-15}"
jobs="${QM_FUZZ_JOBS:-$(nproc)}"
build_dir=build/asan
all_targets=(serve_asset channel_request window_definition glob_scope semantic_version deep_link
  window_state marker_reader image_decode)
all_targets+=(download_name permission_store feed_check restart_address hand_over)
all_targets+=(handler_address new_window_rule)
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=("${all_targets[@]}")

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs" --target "${targets[@]/%/_fuzz}"

# The marker reader's seed: a small executable with a package-kind marker section, built here
# so the corpus holds no binary file.
marker_seed() {
  local dir="$1"
  [ -f "$dir/seed-elf" ] && return 0
  printf '%s\n' \
    'static const char text[8] = {0x5f, 0x5f, 0x5f};' \
    'struct marker { const char* text; unsigned long long length; };' \
    '__attribute__((used, section(".nibpkg"))) struct marker package_marker = {text, 3};' \
    'int main(void) { return 0; }' |
    cc -Os -s -no-pie -x c - -o "$dir/seed-elf"
}

status=0
for target in "${targets[@]}"; do
  corpus="$build_dir/fuzz-corpus/$target"
  artifacts="$build_dir/fuzz-artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  [ "$target" = marker_reader ] && marker_seed "$corpus"
  fuzzer="$build_dir/fuzz/${target}_fuzz"
  if [ "$target" = image_decode ]; then
    # Seeded with the project's own pictures (PNG, and ICO with BMP and PNG entries), and the
    # icon's 16-pixel bitmap alone in an ICO file, so the bitmap decoder is reached at once.
    cp icons/32x32.png icons/icon.ico "$corpus/"
    python3 - icons/icon.ico "$corpus/bitmap-only.ico" <<'PYTHON'
import struct, sys
data = open(sys.argv[1], "rb").read()
width, height, colours, reserved, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6)
entry = struct.pack("<BBBBHHII", width, height, colours, reserved, planes, bits, size, 22)
open(sys.argv[2], "wb").write(struct.pack("<HHH", 0, 1, 1) + entry + data[offset:offset + size])
PYTHON
    fuzzer="$build_dir/nib/image/fuzz/image_decode_fuzz"
  fi
  echo "fuzzing $target for ${seconds}s"
  "$fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$artifacts" -print_final_stats=1 \
    "$corpus" "${seeds[@]}" 2>"$build_dir/fuzz-$target.log" || {
    status=1
    tail -n 40 "$build_dir/fuzz-$target.log" >&2
  }
  grep -E '^stat::number_of_executed_units' "$build_dir/fuzz-$target.log" |
    sed "s/^/$target: /" || true
done
exit "$status"
