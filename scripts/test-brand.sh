#!/usr/bin/env bash
# The branded packages: ships the test brand (tests/brand/fixture) through scripts/package.sh
# into build/brand-test/dist, its Windows files signed with a test key on a SoftHSM token
# (tests/release/signing_keys.py) and published as a signed apt repository (the fixture's brand
# with an "aptRepository", a gpg key made here), then checks both packages
# (tests/brand/test_branded_packages.py:
# the .deb's files and its program on the X display, the Windows program's version record, icon
# and window, the installer and the signatures; Wine in a prefix of its own; the .deb's apt
# source and keyring and the repository), and that package.sh refuses broken brand files and
# options with the field's or option's message, leaving its dist folder empty.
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
gnupg="$keys/gnupg"
# shellcheck disable=SC2317  # run by the traps below
forget_keys() {
  gpgconf --homedir "$gnupg" --kill gpg-agent 2>/dev/null || true
  rm -rf "$keys"
}
trap forget_keys EXIT
/usr/bin/python3 tests/release/signing_keys.py "$keys"
mkdir -m 0700 "$gnupg"
gpg --homedir "$gnupg" --batch --quiet --pinentry-mode loopback --passphrase "" \
  --quick-generate-key "Ledger Lark archive <archive@ledgerlark.example>" rsa3072 sign never
apt_brand="$out/apt-brand"
mkdir -p "$apt_brand"
cp tests/brand/fixture/lark.svg "$apt_brand/"
/usr/bin/python3 - tests/brand/fixture/brand.json "$apt_brand/brand.json" <<'BRAND'
import json, sys
brand = json.load(open(sys.argv[1], encoding="utf-8"))
brand["aptRepository"] = "https://apt.ledgerlark.example/desk"
brand["rpmRepository"] = "https://rpm.ledgerlark.example/desk"
json.dump(brand, open(sys.argv[2], "w", encoding="utf-8"), ensure_ascii=False, indent=2)
BRAND
export SOFTHSM2_CONF="$keys/softhsm2.conf"
module=/usr/lib/softhsm/libsofthsm2.so
signing=(--sign-pkcs11-module "$module"
  --sign-key "pkcs11:token=quillmere%20test;object=signing;type=private"
  --sign-cert "$keys/chain.pem" --sign-pin-file "$keys/pin")

started=$(date +%s)
QM_DIST_DIR="$dist" ./scripts/package.sh "${signing[@]}" --apt-gpg-home "$gnupg" \
  --rpm-gpg-home "$gnupg" --appimage-gpg-home "$gnupg" "$apt_brand/brand.json"
echo "test-brand.sh: package.sh built the test brand in $(($(date +%s) - started)) s"

export QM_BRAND_DIST="$PWD/$dist"
# The signed program, as the installer packs it.
export QM_BRAND_WINDOWS_EXE="$PWD/build/package-windows/packaging/windows/staging/ledger-lark.exe"
export QM_SIGNING_AUTHORITY="$keys/ca.pem"
# The public key that signed the .rpm, its repository and the AppImage, and the tool that reads
# package-kind markers back.
export QM_BRAND_GPG_KEY="$keys/linux-signing-key.asc"
gpg --homedir "$gnupg" --batch --quiet --armor --export >"$QM_BRAND_GPG_KEY"
export QM_STAMP_TOOL="$PWD/build/package-linux/host-tools/stamp-package-kind"
# The stand-in engine of the Windows test build (scripts/build-windows.sh windows); without it
# the test of the program under Wine skips.
export QM_STAND_IN_LOADER="$PWD/build/windows/tests/windows/WebView2Loader.dll"
export QM_WINE_PREFIX="$PWD/$out/wine-prefix"
export PYTHONDONTWRITEBYTECODE=1
/usr/bin/python3 tests/windows/wine.py setup
trap '/usr/bin/python3 tests/windows/wine.py cleanup; forget_keys' EXIT
/usr/bin/python3 tests/brand/test_branded_packages.py || status=1

# A brand's "packageKinds" picks fewer: only the .rpm and the AppImage, and no Windows build.
kinds="$out/kinds"
rm -rf "$kinds"
mkdir -p "$kinds/dist"
cp tests/brand/fixture/lark.svg "$kinds/"
sed -e 's|"icon"|"packageKinds": ["appimage", "rpm"], "icon"|' tests/brand/fixture/brand.json \
  >"$kinds/brand.json"
if ! QM_DIST_DIR="$kinds/dist" ./scripts/package.sh "$kinds/brand.json" >"$kinds/out" 2>&1; then
  cat "$kinds/out" >&2
  echo "test-brand.sh: package.sh failed for a brand with packageKinds" >&2
  status=1
elif [ "$(cd "$kinds/dist" && ls | tr '\n' ' ')" != \
  "ledger-lark-2.3.1-1.x86_64.rpm ledger-lark-2.3.1-x86_64.AppImage " ]; then
  echo "test-brand.sh: packageKinds [appimage, rpm] left: $(ls "$kinds/dist")" >&2
  status=1
elif grep -q "package-windows" "$kinds/out"; then
  echo "test-brand.sh: packageKinds [appimage, rpm] built the Windows program" >&2
  status=1
else
  echo "test-brand.sh: packageKinds [appimage, rpm] left only those two:" \
    "$(grep '^.*/dist/' "$kinds/out" | tr '\n' ' ')"
fi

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
aptRepository|s|"icon"|"aptRepository": "http://apt.ledgerlark.example", "icon"|
rpmRepository|s|"icon"|"rpmRepository": "https://rpm.example/?q", "icon"|
packageKinds|s|"icon"|"packageKinds": ["deb", "snap"], "icon"|
CASES

# So do wrong options: one line naming the option.
while IFS='|' read -r name arguments; do
  touch "$refused/dist/left-from-before"
  eval "arguments=($arguments)"
  if QM_DIST_DIR="$refused/dist" ./scripts/package.sh "${arguments[@]}" \
    tests/brand/fixture/brand.json >"$refused/out" 2>&1; then
    echo "test-brand.sh: package.sh accepted a wrong $name" >&2
    status=1
  elif [ "$(wc -l <"$refused/out")" -ne 1 ] || ! grep -q "^package.sh: $name" "$refused/out"; then
    echo "test-brand.sh: package.sh's message is not one line naming $name:" >&2
    cat "$refused/out" >&2
    status=1
  elif [ -n "$(ls -A "$refused/dist")" ]; then
    echo "test-brand.sh: package.sh left files in dist for a wrong $name" >&2
    status=1
  else
    echo "test-brand.sh: package.sh refused a wrong $name, left dist empty:" \
      "$(cat "$refused/out")"
  fi
done <<'CASES'
--sign-cert|--sign-pkcs11-module "$module" --sign-key pkcs11:object=x --sign-cert /none.pem
--sign-key|--sign-pkcs11-module "$module" --sign-cert "$keys/chain.pem"
--sign-pkcs12|--sign-pkcs12 "$keys/signing.p12" --sign-command true
--timestamp-url|--sign-pkcs12 "$keys/signing.p12" --timestamp-url ftp://time.example
--apt-gpg-home|--apt-gpg-home /nonexistent/gnupg
--apt-key|--apt-key 0123ABCD
--rpm-key|--rpm-key 0123ABCD
--rpm-gpg-home|--rpm-gpg-home /nonexistent/gnupg
--appimage-gpg-home|--appimage-gpg-home /nonexistent/gnupg
CASES
exit "$status"
