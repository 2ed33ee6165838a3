#!/usr/bin/env bash
# Builds the Windows program and its NSIS installer on this Debian machine with mingw-w64:
# the native build-time generators first, then the sources of Brotli's decoder, libpng and zlib
# from Debian's source packages, then the cross build of the given preset (default "windows", the test build; "windows-release"
# is the shipped build).
#
#   ./scripts/build-windows.sh [windows|windows-release] [cmake -D options...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-windows}"
shift || true

./scripts/install-deps.sh build windows
cmake --preset host-tools >/dev/null
cmake --build --preset host-tools
for package in brotli libpng1.6 zlib; do
  ./scripts/windows/debian-source.sh "$package" "build/debian-sources/$package"
done
cmake --preset "$preset" "$@"
cmake --build --preset "$preset"
echo "built: build/$preset/src/quillmere.exe and build/$preset/packaging/windows/quillmere-*-setup.exe"
