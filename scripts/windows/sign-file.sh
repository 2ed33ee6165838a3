#!/usr/bin/env bash
# Gives one Windows file (program, uninstaller or installer) its Authenticode signature, in
# place, then verifies it against the signing certificate's chain and prints the signer:
#
#   scripts/windows/sign-file.sh FILE [WHAT]     WHAT names the file in messages
#
# Run by the Windows installer build (packaging/windows) when scripts/package.sh is given
# signing options; package.sh checks those options and passes them in the environment, so that
# no PIN, password or key path is on a command line or in a build file:
#   QM_SIGNING_METHOD         pkcs11, pkcs12 or command
#   QM_SIGNING_MODULE         pkcs11: the token's PKCS#11 module
#   QM_SIGNING_KEY            pkcs11: the key's PKCS#11 URI
#   QM_SIGNING_CERT           pkcs11: the certificate (and its chain), PEM; command: optional,
#                             the chain to verify against
#   QM_SIGNING_PIN_FILE       pkcs11: file holding the PIN (else QM_SIGN_PIN)
#   QM_SIGNING_PKCS12         pkcs12: the key and certificate file
#   QM_SIGNING_PASSWORD_FILE  pkcs12: file holding its password (else QM_SIGN_PASSWORD)
#   QM_SIGNING_COMMAND        command: run with the file's path as its last argument, signs it
#                             in place
#   QM_SIGNING_TIMESTAMP_URL  optional: an RFC 3161 time-stamping service
# A PIN or password from the environment reaches osslsigncode through a pipe. The chain is
# verified against the system's certificate authorities plus the certificates given with the
# key (the --sign-cert file or those in the PKCS#12 file). Fails with the tool's message.
set -euo pipefail
file="$1"
what="${2:-file}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
system_authorities=/etc/ssl/certs/ca-certificates.crt

fail() {  # fail MESSAGE LOG: the tool's own message, then what failed
  cat "$2" >&2
  echo "sign-file.sh: $1" >&2
  exit 1
}

# osslsigncode [ARGS...]: with the PIN or password of the environment on its standard input
# when no file names it.
osslsigncode_with_secret() {
  local secret_file="$1" secret_variable="$2"
  shift 2
  if [ -n "$secret_file" ]; then
    osslsigncode "$@" -readpass "$secret_file"
  elif [ -n "${!secret_variable:-}" ]; then
    printf '%s' "${!secret_variable}" | osslsigncode "$@" -readpass -
  else
    osslsigncode "$@"
  fi
}

timestamp=()
[ -z "${QM_SIGNING_TIMESTAMP_URL:-}" ] || timestamp=(-ts "$QM_SIGNING_TIMESTAMP_URL")
signed="$work/signed"
chain="$work/chain.pem"
: >"$chain"
case "${QM_SIGNING_METHOD:-}" in
  pkcs11)
    osslsigncode_with_secret "${QM_SIGNING_PIN_FILE:-}" QM_SIGN_PIN sign \
      -pkcs11module "$QM_SIGNING_MODULE" -key "$QM_SIGNING_KEY" -certs "$QM_SIGNING_CERT" \
      -h sha256 "${timestamp[@]}" -in "$file" -out "$signed" >"$work/log" 2>&1 ||
      fail "signing the $what with the PKCS#11 key $QM_SIGNING_KEY failed" "$work/log"
    cat "$QM_SIGNING_CERT" >"$chain"
    ;;
  pkcs12)
    osslsigncode_with_secret "${QM_SIGNING_PASSWORD_FILE:-}" QM_SIGN_PASSWORD sign \
      -pkcs12 "$QM_SIGNING_PKCS12" -h sha256 "${timestamp[@]}" -in "$file" -out "$signed" \
      >"$work/log" 2>&1 ||
      fail "signing the $what with $QM_SIGNING_PKCS12 failed" "$work/log"
    # Its certificates, for verifying; the password reaches openssl the same way.
    if [ -n "${QM_SIGNING_PASSWORD_FILE:-}" ]; then
      openssl pkcs12 -in "$QM_SIGNING_PKCS12" -nokeys -passin "file:$QM_SIGNING_PASSWORD_FILE" \
        -out "$chain" 2>"$work/log"
    else
      printf '%s\n' "${QM_SIGN_PASSWORD:-}" |
        openssl pkcs12 -in "$QM_SIGNING_PKCS12" -nokeys -passin stdin -out "$chain" 2>"$work/log"
    fi || fail "reading the certificates of $QM_SIGNING_PKCS12 failed" "$work/log"
    ;;
  command)
    cp "$file" "$signed"
    sh -c "$QM_SIGNING_COMMAND \"\$1\"" sign-command "$signed" >"$work/log" 2>&1 ||
      fail "the signing command ($QM_SIGNING_COMMAND) failed on the $what" "$work/log"
    cat "$work/log"
    [ -z "${QM_SIGNING_CERT:-}" ] || cat "$QM_SIGNING_CERT" >"$chain"
    ;;
  *)
    echo "sign-file.sh: QM_SIGNING_METHOD must be pkcs11, pkcs12 or command" >&2
    exit 1
    ;;
esac

cat "$system_authorities" >>"$chain"
osslsigncode verify -CAfile "$chain" -in "$signed" >"$work/verify" 2>&1 ||
  fail "the signature of the $what does not verify against its certificate's chain" \
    "$work/verify"
signer="$(sed -n '/^Signer.s certificate:/,/Subject:/s/^[[:space:]]*Subject:[[:space:]]*//p' \
  "$work/verify" | head -n 1)"
cat "$signed" >"$file"
echo "sign-file.sh: signed the $what ($(basename "$file")), verified; signer: $signer"
