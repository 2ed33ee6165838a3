#!/usr/bin/env bash
# Builds quillmere and runs every test: unit tests, end-to-end tests under a virtual display,
# the Windows build's image checks and its tests under Wine, the sanitizer build of the tests,
# the Debian package, a bounded run of every fuzzer, and the linters.
# Installs what is missing first (Debian packages, as root or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

cmake --preset ci
cmake --build --preset ci

# The Debian package from the release build, checked with lintian and the metainfo and desktop
# entry validators; the end-to-end test e2e.test_deb_package unpacks it.
./packaging/build-deb.sh

# Xvfb and anything else the end-to-end tests talk to; stopped by PID on exit.
eval "$(./scripts/e2e-services.sh start)"
trap './scripts/e2e-services.sh stop "$QM_XVFB_PID"' EXIT

status=0
# A test that fails is run once more before it counts: a few end-to-end tests drive a real engine
# and display, whose timing a loaded machine can stretch past their waits. A test that fails
# twice fails the run, and every rerun shows in the log.
ctest --preset ci --repeat until-pass:2 || status=1

# The Windows program and its installer, cross-built with mingw-w64; their image checks and the
# program, the installer and the package marker under Wine, on the same display.
./scripts/build-windows.sh windows
ctest --preset windows --repeat until-pass:2 || status=1

# The test brand shipped through scripts/package.sh (one extra release build per platform) and
# both of its packages checked, on the same display; broken brand files refused.
./scripts/test-brand.sh || status=1

# The portable core again under AddressSanitizer + UndefinedBehaviorSanitizer.
cmake --preset asan
cmake --build --preset asan
ctest --preset asan --label-exclude e2e || status=1

./scripts/fuzz.sh || status=1

# clang-format and clang-tidy over the project's own sources.
./scripts/lint.sh build/ci || status=1
exit "$status"
