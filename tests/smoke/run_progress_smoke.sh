#!/usr/bin/env bash
# Scores on the real executable under Xvfb, ended as a user's machine ends it: killed outright after a
# lesson's end box, sent SIGTERM while the box is still up, and two trainers running at once on one
# progress file, each finishing a lesson before either closes.
set -uo pipefail
source "$(dirname "$0")/scratch_folder.sh" "$1"

# One entry a list, answered from the keyboard without reading the question.
printf 'sun\tx\r\n' >first.txt
printf 'moon\ty\r\n' >second.txt

cat >common.sh <<'COMMON'
export LC_ALL=C.UTF-8
# --all: without it xdotool takes a window of the process whatever its name.
window_of() { xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1; }
wait_for() {
  local found="" tries=0
  until found=$(window_of "$1" "$2") && [[ -n $found ]]; do
    sleep 0.1
    tries=$((tries + 1))
    if ((tries > 200)); then echo "no window named $2" >>steps.txt; exit 3; fi
  done
  echo "$found"
}
# start <list> <answer>: starts a trainer whose lesson on the list is answered right; leaves its end box up
# and sets pid and box.
start() {
  ./kelomira -C1 2>>stderr.txt &
  pid=$!
  local main dialog
  main=$(wait_for "$pid" '^Учим слова')
  dialog=$(wait_for "$pid" 'Открыть|Open')
  xdotool windowfocus --sync "$dialog"
  sleep 0.4
  xdotool type --delay 20 "$PWD/$1"
  xdotool key Return
  sleep 0.5
  xdotool windowfocus --sync "$main"
  xdotool type --delay 30 "$2"
  xdotool key Return
  box=$(wait_for "$pid" '^Kelomira$')
  echo "box" >>steps.txt
}
COMMON

cat >kill_driver.sh <<'DRIVER'
source ./common.sh
start first.txt x
xdotool windowfocus --sync "$box" key Return
sleep 0.3
kill -KILL "$pid"
wait "$pid"
exit 0
DRIVER

cat >term_driver.sh <<'DRIVER'
source ./common.sh
start first.txt x
kill -TERM "$pid"
# Two seconds for an orderly end, or the trainer is told to be too slow.
for _ in $(seq 20); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "still running" >>steps.txt
  kill -KILL "$pid"
fi
wait "$pid"
DRIVER

cat >two_driver.sh <<'DRIVER'
source ./common.sh
start first.txt x
first=$pid
first_box=$box
start second.txt y
second=$pid
xdotool windowfocus --sync "$box" key Return
xdotool windowfocus --sync "$first_box" key Return
sleep 0.3
for trainer in "$second" "$first"; do
  xdotool windowfocus --sync "$(wait_for "$trainer" '^Учим слова')" key ctrl+q
  wait "$trainer" || exit $?
done
DRIVER

failed=0
fail() {
  echo "progress smoke: $1"
  failed=$((failed + 1))
}

# The records of kelo.set, one a line: "name lessons score...".
records() {
  od -An -v -tu1 -w112 kelo.set 2>/dev/null | while read -r -a byte; do
    local name="" i
    for ((i = 1; i <= byte[0]; i++)); do name+=$(printf "\\$(printf %o "${byte[i]}")"); done
    local line="$name ${byte[101]}"
    for ((i = 0; i < byte[101] && i < 10; i++)); do line+=" ${byte[102 + i]}"; done
    echo "$line"
  done
}

# run <driver> <expected exit code> <expected records> <what>
run() {
  rm -f kelo.set steps.txt stderr.txt
  timeout 90 xvfb-run -a bash "$1" >/dev/null 2>&1
  local code=$?
  if [[ $code -ne $2 ]]; then
    fail "$4: exit code $code, expected $2 ($(tr '\n' ' ' <steps.txt 2>/dev/null))"
  fi
  local got
  got=$(records | sort)
  if [[ $got != "$3" ]]; then
    fail "$4: the progress file holds [$got], expected [$3]"
  fi
}

run kill_driver.sh 0 "first.txt 1 100" "killed after the end box"
run term_driver.sh 0 "first.txt 1 100" "SIGTERM while the end box is up"
grep -q "still running" steps.txt 2>/dev/null && fail "SIGTERM: still running after two seconds"
run two_driver.sh 0 "first.txt 1 100"$'\n'"second.txt 1 100" "two trainers at once"

echo "progress smoke: $failed failed"
((failed == 0))
