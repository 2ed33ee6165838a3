#!/usr/bin/env bash
# Checks that the project's C++ sources are clang-format clean and that the program's own code
# (everything outside tests/, bench/ and fuzz/) is clang-tidy clean.
# clang-tidy reads the compile commands of the given build folder (default build/ci).
#
#   scripts/lint.sh [format|tidy|all] [build folder]   (default: all)
#   QM_LINT_JOBS   clang-tidy processes at once (default: number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
what=all
case "${1:-}" in
  format | tidy | all) what="$1"; shift ;;
esac
build="${1:-build/ci}"
jobs="${QM_LINT_JOBS:-$(nproc)}"

# The sources are the checkout's own files; finding none is a failure, never a clean result.
tracked() {
  local files
  files=$(git ls-files "$@") || { echo "lint.sh: git could not list the checkout's files" >&2; exit 1; }
  [ -n "$files" ] || { echo "lint.sh: no $* files found in the checkout" >&2; exit 1; }
  printf '%s\n' "$files"
}

if [ "$what" != tidy ]; then
  mapfile -t sources < <(tracked '*.cpp' '*.h')
  [ "${#sources[@]}" -gt 0 ] || exit 1
  clang-format --dry-run -Werror "${sources[@]}"
fi
[ "$what" != format ] || exit 0

# clang-tidy reads the program's own code; the test, benchmark and fuzz sources keep clang-format
# and the compilers' warnings as errors. The largest files first and one file per clang-tidy
# process, so that no long file is left running alone at the end while the other cores wait.
mapfile -t units < <(tracked '*.cpp' | grep -v -E '^(tests|bench|fuzz)/|/fuzz/' |
  xargs -r stat -c '%s %n' | sort -k1,1nr | cut -d' ' -f2-)
# The build compiles its sources in batches (a unity build); clang-tidy gets one command per
# source, derived from its batch's.
database="$build/lint-sources"
python3 scripts/lint/source_compile_commands.py "$build" "$database"
# Only translation units the build knows (platform files of another target are skipped).
known=()
for unit in "${units[@]}"; do
  grep -q "\"file\": \"$PWD/$unit\"" "$database/compile_commands.json" && known+=("$unit")
done
[ "${#known[@]}" -gt 0 ] || { echo "lint.sh: no source of the checkout is in $build" >&2; exit 1; }
printf '%s\n' "${known[@]}" | xargs -P "$jobs" -n 1 clang-tidy -p "$database" --quiet
