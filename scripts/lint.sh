#!/usr/bin/env bash
# Checks that the project's C++ sources are clang-format clean and clang-tidy clean.
# clang-tidy reads the compile commands of the given build folder (default build/ci).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/ci}"

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${sources[@]}"

mapfile -t units < <(git ls-files '*.cpp' | grep -v -E '^(tests|bench)/.*fuzz')
# Only translation units the build knows (platform files of another target are skipped).
known=()
for unit in "${units[@]}"; do
  grep -q "\"file\": \"$PWD/$unit\"" "$build/compile_commands.json" && known+=("$unit")
done
printf '%s\n' "${known[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet
