# shellcheck shell=bash
# Stages of scripts/test.sh: each runs one command, times itself and records its result, so the
# run ends with a table of where its time went, the tests that passed only on their second try
# and the tests that were skipped. Sourced, not run.
#
#   stage NAME COMMAND...          runs COMMAND; returns its status
#   stage_start NAME COMMAND...    runs COMMAND in the background, its output kept in a log
#   stage_wait NAME                waits for a background stage, shows its log; returns its status
#   stage_pause NAME / stage_resume NAME   stops and continues a background stage's processes
#   stage_stop_background          ends the background stages still running (a run that stops early)
#   test_stage NAME CTEST-ARGS...  ctest with one rerun of a failing test; reruns and skips noted
#   stage_report                   prints the table, the rerun and skip lists and the test totals
#
# A stage's name is its row in the table ("build ci", "tests e2e"); keep it short.

QM_STAGE_LOGS="${QM_STAGE_LOGS:-build/test-logs}"
mkdir -p "$QM_STAGE_LOGS"
stage_names=()
stage_seconds=()
stage_results=()
passed_on_rerun=()
skipped_tests=()
not_run_tests=()
declare -A stage_background_pid=()

stage_record() {  # stage_record NAME SECONDS STATUS
  stage_names+=("$1")
  stage_seconds+=("$2")
  if [ "$3" -eq 0 ]; then stage_results+=("ok"); else stage_results+=("FAILED ($3)"); fi
}

stage() {
  local name="$1" start status=0
  shift
  echo "=== stage: $name"
  start=$(date +%s)
  "$@" || status=$?
  stage_record "$name" $(($(date +%s) - start)) "$status"
  return "$status"
}

stage_log_name() { printf '%s/%s' "$QM_STAGE_LOGS" "${1// /-}"; }

stage_start() {
  local name="$1" log
  shift
  log="$(stage_log_name "$name")"
  echo "=== stage (in the background, log $log.log): $name"
  rm -f "$log.group" "$log.result"
  (
    start=$(date +%s)
    status=0
    # In a process group of its own, so that pausing or ending it reaches all its processes, but
    # in the run's session: a session of its own would also be a scheduling group of its own
    # (autogroup), where its nice value would no longer yield to the run's other stages.
    perl -e 'setpgrp(0, 0); exec { $ARGV[0] } @ARGV or die "cannot run $ARGV[0]: $!\n"' -- \
      "$@" >"$log.log" 2>&1 &
    echo "$!" >"$log.group"
    wait "$!" || status=$?
    echo "$(($(date +%s) - start)) $status" >"$log.result"
    exit "$status"
  ) &
  stage_background_pid[$name]=$!
  while [ ! -s "$log.group" ]; do sleep 0.1; done
}

stage_signal() {  # stage_signal NAME SIGNAL: to every process of a background stage still running
  local log
  log="$(stage_log_name "$1")"
  [ -f "$log.result" ] || kill "-$2" -- "-$(cat "$log.group")" 2>/dev/null || true
}
stage_pause() { stage_signal "$1" STOP; }
# The shell that waits on a paused stage stops itself too (a shell without job control passes a
# stopped child's state on), so it is continued with the stage's own processes.
stage_resume() {
  stage_signal "$1" CONT
  kill -CONT "${stage_background_pid[$1]}" 2>/dev/null || true
}

stage_stop_background() {
  local name
  for name in "${!stage_background_pid[@]}"; do
    stage_signal "$name" TERM
    stage_resume "$name"
  done
}

stage_wait() {
  local name="$1" log seconds status
  log="$(stage_log_name "$name")"
  stage_resume "$name"
  wait "${stage_background_pid[$name]}" || true
  unset "stage_background_pid[$name]"
  read -r seconds status <"$log.result"
  echo "=== stage (ran in the background): $name"
  cat "$log.log"
  stage_record "$name" "$seconds" "$status"
  return "$status"
}

# Runs ctest with one rerun of a failing test, keeps its output in the stage log and notes each
# test that passed only on its rerun and each test that was skipped or did not run.
test_stage() {
  local name="$1" log status=0
  shift
  log="$(stage_log_name "$name").log"
  stage "$name" ctest_logged "$log" --repeat until-pass:2 "$@" || status=$?
  local test
  while read -r test; do passed_on_rerun+=("$test"); done < <(ctest_reruns "$log")
  while read -r test; do skipped_tests+=("$test"); done < <(ctest_results "$log" 'Skipped')
  while read -r test; do not_run_tests+=("$test"); done < <(ctest_results "$log" 'Not Run')
  return "$status"
}

ctest_logged() {  # ctest_logged LOG CTEST-ARGS...: ctest's output on screen and in LOG
  local log="$1"
  shift
  ctest "$@" 2>&1 | tee "$log"
  return "${PIPESTATUS[0]}"
}

# Names of the tests that failed and then passed: ctest prints a line per try,
# "Test #12: e2e.test_window ....***Failed" and later "Test #12: e2e.test_window ....   Passed".
ctest_reruns() {
  awk '/Test +#[0-9]+: / {
         name = $0; sub(/^.*Test +#[0-9]+: /, "", name); sub(/ .*$/, "", name)
         if ($0 ~ /\*\*\*/ && $0 !~ /\*\*\*Skipped/) failed[name] = 1
         else if ($0 ~ / Passed / && (name in failed)) print name
       }' "$1"
}

ctest_results() {  # ctest_results LOG RESULT: names of the tests whose result is RESULT
  awk -v result="***$2" 'index($0, result) && /Test +#[0-9]+: / {
         name = $0; sub(/^.*Test +#[0-9]+: /, "", name); sub(/ .*$/, "", name); print name
       }' "$1" | sort -u
}

# Adds a row for one test of a stage, its time read from the stage's ctest log (the last try).
stage_note_test() {  # stage_note_test STAGE TEST ROW-NAME
  local log seconds
  log="$(stage_log_name "$1").log"
  seconds=$(awk -v test="$2" '/Test +#[0-9]+: / {
              name = $0; sub(/^.*Test +#[0-9]+: /, "", name); sub(/ .*$/, "", name)
              if (name == test && match($0, /[0-9.]+ sec/)) t = substr($0, RSTART, RLENGTH - 4)
            } END { if (t != "") printf "%d", t + 0.5 }' "$log" 2>/dev/null || true)
  [ -n "$seconds" ] || return 0
  stage_names+=("$3")
  stage_seconds+=("$seconds")
  stage_results+=("(part of the stage above)")
}

# One line over every ctest stage of the run, each test counted by its last try:
# "tests: N passed, N failed, N skipped".
test_totals() {
  local logs=("$QM_STAGE_LOGS"/*.log)
  [ -e "${logs[0]}" ] || return 0
  awk '/Test +#[0-9]+: / {
         name = $0; sub(/^.*Test +#[0-9]+: /, "", name); sub(/ .*$/, "", name)
         key = FILENAME ":" name
         if ($0 ~ /\*\*\*Skipped/) last[key] = "skipped"
         else if ($0 ~ / Passed /) last[key] = "passed"
         else if ($0 ~ /\*\*\*/) last[key] = "failed"
       }
       END {
         for (k in last) count[last[k]]++
         printf "tests: %d passed, %d failed, %d skipped\n", count["passed"], count["failed"], count["skipped"]
       }' "${logs[@]}"
}

stage_report() {
  local i total=0
  echo
  echo "=== where the time went"
  printf '%-34s %8s %8s  %s\n' stage seconds 'min:s' result
  for i in "${!stage_names[@]}"; do
    printf '%-34s %8d %5d:%02d  %s\n' "${stage_names[$i]}" "${stage_seconds[$i]}" \
      $((stage_seconds[i] / 60)) $((stage_seconds[i] % 60)) "${stage_results[$i]}"
  done
  total=$(($(date +%s) - QM_RUN_START))
  printf '%-34s %8d %5d:%02d  %s\n' 'whole run (wall clock)' "$total" $((total / 60)) \
    $((total % 60)) "(background stages overlap others)"
  echo
  echo "passed on rerun: ${passed_on_rerun[*]:-none}"
  echo "skipped: ${skipped_tests[*]:-none}"
  echo "not run: ${not_run_tests[*]:-none}"
  # The run has to fit a fresh 2-core machine in 30 minutes; past that it says so (and still
  # passes or fails on its checks alone).
  if [ "$total" -gt "$QM_RUN_BUDGET_SECONDS" ]; then
    printf 'time: over 30 minutes (%d:%02d, the budget is 30:00)\n' $((total / 60)) $((total % 60))
  else
    printf 'time: within the 30-minute budget (%d:%02d)\n' $((total / 60)) $((total % 60))
  fi
  test_totals
}

QM_RUN_START=$(date +%s)
QM_RUN_BUDGET_SECONDS=1800
