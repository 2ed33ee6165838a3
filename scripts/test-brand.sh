#!/usr/bin/env bash
# The branded packages: ships the test brand (tests/brand/fixture) through scripts/package.sh
# into build/brand-test/dist, its Windows files signed with a test key on a SoftHSM token
# (tests/release/signing_keys.py), then checks both packages (tests/brand/test_branded_packages.py:
# the .deb's files and its program on the X display, the Windows program's version record, icon
# and window, the installer; Wine in a prefix of its own), and that package.sh refuses broken
# brand files with the field's message, leaving its dist folder empty.
# Needs an X display (DISPLAY, e.g. from scripts/e2e-services.sh) for the program and Wine;
# without one those tests skip.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/brand-test
dist="$out/dist"
status=0

# The Windows files are signed with a key on a SoftHSM token, made with a throwaway test
# authority in a temporary folder (never in build/ or dist/).
keys="$(mktemp -d)"
trap 'rm -rf "$keys"' EXIT
/usr/bin/python3 tests/release/signing_keys.py "$keys"
export SOFTHSM2_CONF="$keys/softhsm2.conf"
signing=(--sign-pkcs11-module /usr/lib/softhsm/libsofthsm2.so
  --sign-key "pkcs11:token=quillmere%20test;object=signing;type=private"
  --sign-cert "$keys/chain.pem" --sign-pin-file "$keys/pin")

started=$(date +%s)
QM_DIST_DIR="$dist" ./scripts/package.sh "${signing[@]}" tests/brand/fixture/brand.json
echo "test-brand.sh: package.sh built the test brand in $(($(date +%s) - started)) s"

export QM_BRAND_DIST="$PWD/$dist"
# The signed program, as the installer packs it.
export QM_BRAND_WINDOWS_EXE="$PWD/build/package-windows/packaging/windows/staging/ledger-lark.exe"
export QM_SIGNING_AUTHORITY="$keys/ca.pem"
# The stand-in engine of the Windows test build (scripts/build-windows.sh windows); without it
# the test of the program under Wine skips.
export QM_STAND_IN_LOADER="$PWD/build/windows/tests/windows/WebView2Loader.dll"
export QM_WINE_PREFIX="$PWD/$out/wine-prefix"
export PYTHONDONTWRITEBYTECODE=1
/usr/bin/python3 tests/windows/wine.py setup
trap '/usr/bin/python3 tests/windows/wine.py cleanup; rm -rf "$keys"' EXIT
/usr/bin/python3 tests/brand/test_branded_packages.py || status=1

# Broken brand files stop package.sh before anything is built, and nothing is left in dist.
refused="$out/refused"
rm -rf "$refused"
mkdir -p "$refused/dist"
cp tests/brand/fixture/lark.svg "$refused/"
while IFS='|' read -r field change; do
  sed -e "$change" tests/brand/fixture/brand.json >"$refused/brand.json"
  touch "$refused/dist/left-from-before"
  if QM_DIST_DIR="$refused/dist" ./scripts/package.sh "$refused/brand.json" \
    >"$refused/out" 2>&1; then
    echo "test-brand.sh: package.sh accepted a brand with a broken \"$field\"" >&2
    status=1
  elif ! grep -q "brand file .*: \"$field\"" "$refused/out"; then
    echo "test-brand.sh: package.sh's message does not name \"$field\":" >&2
    cat "$refused/out" >&2
    status=1
  elif [ -n "$(ls -A "$refused/dist")" ]; then
    echo "test-brand.sh: package.sh left files in dist for a broken \"$field\"" >&2
    status=1
  else
    echo "test-brand.sh: package.sh refused a broken \"$field\" and left dist empty"
  fi
done <<'CASES'
version|s/"2.3.1"/"2.3"/
icon|s/lark.svg/missing.svg/
deepLinkScheme|s/"ledgerlark"/"https"/
CASES
exit "$status"
