# shellcheck shell=bash
# The apt repository options of scripts/package.sh (sourced by it, after
# scripts/windows/signing-options.sh, whose refuse_option, readable_file and only_with it uses).
# A wrong option stops the script with one line naming it.

check_apt_options() {
  only_with --apt-key --apt-gpg-home
  only_with --apt-repo --apt-gpg-home
  only_with --apt-valid-days --apt-gpg-home
  [ -n "${option[--apt-gpg-home]:-}" ] || return 0
  if [ ! -d "${option[--apt-gpg-home]}" ] || [ ! -r "${option[--apt-gpg-home]}" ] ||
    [ ! -x "${option[--apt-gpg-home]}" ]; then
    refuse_option --apt-gpg-home "no readable folder ${option[--apt-gpg-home]}"
  fi
  if [ -n "${option[--apt-repo]:-}" ]; then
    if [ ! -d "${option[--apt-repo]}/pool" ] || [ ! -r "${option[--apt-repo]}/pool" ]; then
      refuse_option --apt-repo "${option[--apt-repo]} is no apt repository made by" \
        "package.sh (it has no readable pool folder)"
    fi
  fi
  if [ -n "${option[--apt-valid-days]:-}" ]; then
    [[ "${option[--apt-valid-days]}" =~ ^[1-9][0-9]{0,2}$ ]] ||
      refuse_option --apt-valid-days "${option[--apt-valid-days]} is not a number of days" \
        "from 1 to 999"
  fi
}

# check_apt_brand: with the brand's values read (brand.env), the repository options and the
# brand's aptRepository come together or not at all.
check_apt_brand() {
  if [ -n "${option[--apt-gpg-home]:-}" ] && [ -z "${QM_APT_REPOSITORY:-}" ]; then
    refuse_option --apt-gpg-home "the brand file has no \"aptRepository\" to publish to"
  fi
  if [ -z "${option[--apt-gpg-home]:-}" ] && [ -n "${QM_APT_REPOSITORY:-}" ]; then
    refuse_option --apt-gpg-home "is needed: the brand's \"aptRepository\" is signed with a gpg key"
  fi
  return 0
}
