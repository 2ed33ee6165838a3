#!/usr/bin/env bash
# Builds quillmere and runs every test: the end-to-end tests under a virtual display, the Windows
# build's image checks and its tests under Wine, the unit tests under AddressSanitizer +
# UndefinedBehaviorSanitizer, the Debian package, a bounded run of every fuzzer, and the linters.
# Installs what is missing first (Debian packages, as root or through sudo).
#
# Each step is a stage (scripts/stages.sh) that times itself; the run ends with a table of the
# stages, the tests that passed only on their second try and the tests that were skipped. To add
# a step, add a line `stage "<name>" <command...>` (a build: stop on failure with `|| finish`),
# `check "<name>" <command...>` (a check: the run goes on and fails at the end) or
# `test_stage "<name>" <ctest arguments...> || status=1` where it belongs below.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stages.sh

status=0
xvfb_pid=""
finish() {
  # An unexpected exit (set -e) arrives here through the trap below with its status.
  [ "$?" -eq 0 ] || status=1
  trap - EXIT
  stage_stop_background
  [ -z "$xvfb_pid" ] || ./scripts/e2e-services.sh stop "$xvfb_pid"
  [ "$status" -eq 0 ] || echo "the run FAILED: see the stages marked FAILED below"
  stage_report
  exit "$status"
}
fail_now() {
  status=1
  finish
}
check() { stage "$@" || status=1; }
trap finish EXIT
# The Debian package's release build, the Windows build and the test brand's two release builds
# go through a compiler cache kept in build/: the test brand's builds differ from the first two
# only in the few files that carry the brand or the test seams, so they compile just those and
# take the rest from the cache. cmake takes the launcher when it configures a build, so both its
# configure and build steps go through this.
with_shared_cache() {
  CCACHE_DIR="$PWD/build/ccache" CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 \
    CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
}

stage "apt (install-deps)" ./scripts/install-deps.sh || fail_now

# The program with the test seams, gcc, warnings as errors: the end-to-end tests run it. Its
# unit tests are compiled here too (gcc's warnings), and run in the sanitizer build below.
stage "configure ci" cmake --preset ci || fail_now
stage "build ci" cmake --build --preset ci || fail_now

# The default configuration, as a packager or a new contributor builds it: no preset and no
# option, so no test seams and another link layout; it must build too (about a minute of two
# cores, unoptimised).
stage "configure default (no preset)" with_shared_cache cmake -S . -B build/plain || fail_now
stage "build default (no preset)" with_shared_cache \
  env CMAKE_BUILD_PARALLEL_LEVEL="$(nproc)" cmake --build build/plain || fail_now

# clang-tidy reads the ci build's compile commands and works through the project's sources in
# the background, at low priority, from here to the end of the run: it takes what the builds
# leave of the two cores (links, packaging, waits) and is paused while the end-to-end tests run,
# whose screenshots and engine waits are the most sensitive to a busy machine.
stage_start "clang-tidy" nice -n 15 ./scripts/lint.sh tidy build/ci

# The Debian package from the release build, checked with lintian and the metainfo and desktop
# entry validators; the end-to-end test e2e.test_deb_package unpacks it.
stage "debian package (release build)" with_shared_cache ./packaging/build-deb.sh || fail_now

# The Windows program and its installer, cross-built with mingw-w64. Its build-time generators
# are the native ones the ci build just made.
for package in brotli libpng1.6 zlib; do
  stage "windows $package source" \
    ./scripts/windows/debian-source.sh "$package" "build/debian-sources/$package" || fail_now
done
stage "configure windows" with_shared_cache \
  cmake --preset windows -DQM_HOST_TOOLS_DIR="$PWD/build/ci/host-tools" || fail_now
stage "build windows" with_shared_cache cmake --build --preset windows || fail_now

# One clang build with AddressSanitizer + UndefinedBehaviorSanitizer: the unit tests and the
# libFuzzer targets.
stage "configure asan" cmake --preset asan || fail_now
stage "build asan (unit tests, fuzzers)" cmake --build --preset asan || fail_now

# Xvfb and anything else the display-bound tests talk to; stopped by PID when the run ends.
eval "$(./scripts/e2e-services.sh start)"
xvfb_pid="$QM_XVFB_PID"

# A test that fails is run once more before it counts: a few end-to-end tests drive a real engine
# and display, whose timing a loaded machine can stretch past their waits. A test that fails
# twice fails the run; each one that passed on its second try is named at the end.
stage_pause "clang-tidy"
test_stage "tests e2e (ci build)" --preset ci --label-regex e2e || status=1
stage_resume "clang-tidy"

test_stage "tests windows + wine" --preset windows || status=1
stage_note_test "tests windows + wine" windows.wine_prefix_setup "  of which: wine prefix"
test_stage "tests unit (asan build)" --preset asan --label-exclude e2e || status=1

# The test brand shipped through scripts/package.sh (one extra release build per platform, with
# the ci build's generators) and both of its packages checked, on the same display; broken brand
# files refused.
check "brand packages (test-brand)" \
  with_shared_cache env QM_HOST_TOOLS_DIR="$PWD/build/ci/host-tools" ./scripts/test-brand.sh

check "fuzzing" ./scripts/fuzz.sh
stage_wait "clang-tidy" || status=1
check "clang-format" ./scripts/lint.sh format

finish
