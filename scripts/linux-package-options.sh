# shellcheck shell=bash
# The .rpm and AppImage options of scripts/package.sh (sourced by it, after
# scripts/windows/signing-options.sh, whose refuse_option and only_with it uses). A wrong option
# stops the script with one line naming it.
#   --rpm-gpg-home DIR       signs the .rpm (rpmsign) and, for a brand with an rpmRepository,
#                            the repository's repomd.xml (needed then)
#   --rpm-key ID             which of its keys signs (needed when it holds more than one)
#   --rpm-repo DIR           the rpm repository published before (outside dist/): its packages
#                            stay
#   --appimage-gpg-home DIR  signs the AppImage, as the AppImage format describes
#   --appimage-key ID        which of its keys signs

gpg_folder_option() {  # gpg_folder_option OPTION: its value, when given, is a readable folder
  [ -n "${option[$1]:-}" ] || return 0
  if [ ! -d "${option[$1]}" ] || [ ! -r "${option[$1]}" ] || [ ! -x "${option[$1]}" ]; then
    refuse_option "$1" "no readable folder ${option[$1]}"
  fi
}

check_linux_package_options() {
  only_with --rpm-key --rpm-gpg-home
  only_with --rpm-repo --rpm-gpg-home
  only_with --appimage-key --appimage-gpg-home
  gpg_folder_option --rpm-gpg-home
  gpg_folder_option --appimage-gpg-home
  if [ -n "${option[--rpm-repo]:-}" ] && { [ ! -d "${option[--rpm-repo]}/packages" ] ||
    [ ! -r "${option[--rpm-repo]}/packages" ]; }; then
    refuse_option --rpm-repo "${option[--rpm-repo]} is no rpm repository made by package.sh" \
      "(it has no readable packages folder)"
  fi
  return 0
}

# check_rpm_brand: with the brand's values read (brand.env), a brand with an rpmRepository has
# the key that signs it, and the repository options name one.
check_rpm_brand() {
  if [ -n "${option[--rpm-repo]:-}" ] && [ -z "${QM_RPM_REPOSITORY:-}" ]; then
    refuse_option --rpm-repo "the brand file has no \"rpmRepository\" to publish to"
  fi
  if [ -z "${option[--rpm-gpg-home]:-}" ] && [ -n "${QM_RPM_REPOSITORY:-}" ] &&
    [[ " $QM_PACKAGE_KINDS " == *" rpm "* ]]; then
    refuse_option --rpm-gpg-home "is needed: the brand's \"rpmRepository\" is signed with a gpg key"
  fi
  return 0
}
