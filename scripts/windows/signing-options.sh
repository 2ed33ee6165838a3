# shellcheck shell=bash
# The signing options of scripts/package.sh (sourced by it): check_signing_options checks the
# options in its array `option` and exports what scripts/windows/sign-file.sh reads
# (QM_SIGNING_*). A wrong option stops the script with one line naming it.

refuse_option() {  # refuse_option OPTION MESSAGE
  echo "package.sh: $1: $2" >&2
  exit 1
}

readable_file() {  # readable_file OPTION: the option's value must be a file that can be read
  if [ ! -f "${option[$1]}" ] || [ ! -r "${option[$1]}" ]; then
    refuse_option "$1" "no readable file ${option[$1]}"
  fi
}

only_with() {  # only_with OPTION NEEDED: OPTION is given only together with NEEDED
  [ -z "${option[$1]:-}" ] || [ -n "${option[$2]:-}" ] ||
    refuse_option "$1" "is given only together with $2"
}

check_signing_options() {
  local methods=0 name first=""
  for name in --sign-pkcs11-module --sign-pkcs12 --sign-command; do
    [ -n "${option[$name]:-}" ] || continue
    [ -z "$first" ] ||
      refuse_option "$first" "is given together with $name: give one way of signing"
    first="$name"
    methods=1
  done
  only_with --sign-key --sign-pkcs11-module
  only_with --sign-pin-file --sign-pkcs11-module
  only_with --sign-password-file --sign-pkcs12
  if [ -n "${option[--sign-cert]:-}" ] && [ -z "${option[--sign-pkcs11-module]:-}" ] &&
    [ -z "${option[--sign-command]:-}" ]; then
    refuse_option --sign-cert "is given only with --sign-pkcs11-module or --sign-command"
  fi
  if [ "$methods" -eq 0 ]; then
    [ -z "${option[--timestamp-url]:-}" ] ||
      refuse_option --timestamp-url "is given only together with a signing key or command"
    return 0
  fi
  if [ -n "${option[--timestamp-url]:-}" ]; then
    [[ "${option[--timestamp-url]}" =~ ^https?://[A-Za-z0-9.-]+(:[0-9]+)?(/[^[:space:]]*)?$ ]] ||
      refuse_option --timestamp-url \
        "${option[--timestamp-url]} is not an http:// or https:// address"
    export QM_SIGNING_TIMESTAMP_URL="${option[--timestamp-url]}"
  fi
  if [ -n "${option[--sign-cert]:-}" ]; then
    readable_file --sign-cert
    grep -q -- '-----BEGIN CERTIFICATE-----' "${option[--sign-cert]}" ||
      refuse_option --sign-cert "${option[--sign-cert]} holds no PEM certificate"
    export QM_SIGNING_CERT="${option[--sign-cert]}"
  fi
  if [ -n "${option[--sign-pkcs11-module]:-}" ]; then
    readable_file --sign-pkcs11-module
    [ -n "${option[--sign-key]:-}" ] ||
      refuse_option --sign-key "is needed with --sign-pkcs11-module: the key's PKCS#11 URI"
    [[ "${option[--sign-key]}" == pkcs11:* ]] ||
      refuse_option --sign-key "${option[--sign-key]} is not a PKCS#11 URI (pkcs11:...)"
    [ -n "${option[--sign-cert]:-}" ] ||
      refuse_option --sign-cert "is needed with --sign-pkcs11-module: the key's certificate"
    [ -z "${option[--sign-pin-file]:-}" ] || readable_file --sign-pin-file
    export QM_SIGNING_METHOD=pkcs11 QM_SIGNING_MODULE="${option[--sign-pkcs11-module]}"
    export QM_SIGNING_KEY="${option[--sign-key]}"
    export QM_SIGNING_PIN_FILE="${option[--sign-pin-file]:-}"
  elif [ -n "${option[--sign-pkcs12]:-}" ]; then
    readable_file --sign-pkcs12
    [ -z "${option[--sign-password-file]:-}" ] || readable_file --sign-password-file
    export QM_SIGNING_METHOD=pkcs12 QM_SIGNING_PKCS12="${option[--sign-pkcs12]}"
    export QM_SIGNING_PASSWORD_FILE="${option[--sign-password-file]:-}"
  else
    local program
    read -r program _ <<<"${option[--sign-command]}"
    command -v -- "$program" >/dev/null ||
      refuse_option --sign-command "no program $program to run"
    export QM_SIGNING_METHOD=command QM_SIGNING_COMMAND="${option[--sign-command]}"
  fi
}
