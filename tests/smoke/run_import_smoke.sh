#!/usr/bin/env bash
# Import on the real executable under Xvfb, from the keyboard alone: `kelomira tc words.csv` shows the column
# dialog, Return takes the offered columns, Ctrl+S saves the table as a list and Escape closes the builder;
# then the trainer opens that list and drills it to the end.
set -uo pipefail
source "$(dirname "$0")/scratch_folder.sh" "$1"

# Every translation is the same word, so that the drill can be answered without reading the question.
printf 'sun,x\nmoon,x\nstar,x\n' >words.csv

cat >common.sh <<'COMMON'
export LC_ALL=C.UTF-8
# --all: without it xdotool takes a window of the process whatever its name.
window_of() { xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -1; }
wait_for() {
  local name=$1 found="" tries=0
  until found=$(window_of "$name") && [[ -n $found ]]; do
    sleep 0.1
    tries=$((tries + 1))
    if ((tries > 200)); then echo "no window named $name" >>steps.txt; exit 3; fi
  done
  echo "$found"
}
COMMON

cat >import_driver.sh <<'DRIVER'
source ./common.sh
./kelomira tc "$PWD/words.csv" 2>stderr.txt &
pid=$!
mapping=$(wait_for '^Импорт')
echo "mapping" >>steps.txt
xdotool windowfocus --sync "$mapping" key Return
builder=$(wait_for '^Создатель баз для Ovi — words.csv$')
echo "title" >>steps.txt
xdotool windowfocus --sync "$builder" key ctrl+s
dialog=$(wait_for 'Создать базу')
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool type --delay 20 "$PWD/words.txt"
xdotool key Return
until [[ -s words.txt ]]; do sleep 0.1; done
sleep 0.3
xdotool windowfocus --sync "$builder" key Escape
wait "$pid"
DRIVER

cat >drill_driver.sh <<'DRIVER'
source ./common.sh
./kelomira -C1 2>stderr.txt &
pid=$!
main=$(wait_for '^Учим слова')
dialog=$(wait_for 'Открыть|Open')
xdotool windowfocus --sync "$dialog"
sleep 0.4
xdotool type --delay 20 "$PWD/words.txt"
xdotool key Return
sleep 0.5
for _ in 1 2 3; do
  xdotool windowfocus --sync "$main"
  xdotool type --delay 30 x
  xdotool key Return
  sleep 0.4
done
box=$(wait_for '^Kelomira$')
echo "box" >>steps.txt
xdotool windowfocus --sync "$box" key Return
sleep 0.4
xdotool windowfocus --sync "$main" key ctrl+q
wait "$pid"
DRIVER

failed=0
fail() {
  echo "import smoke: $1"
  failed=$((failed + 1))
}

rm -f steps.txt
timeout 60 xvfb-run -a bash import_driver.sh >/dev/null 2>&1
code=$?
[[ $code -eq 0 ]] || fail "import: exit code $code ($(tr '\n' ' ' <steps.txt 2>/dev/null))"
printf 'sun\tx\r\nmoon\tx\r\nstar\tx\r\n' >expected.txt
cmp -s expected.txt words.txt || fail "the saved list is not the CSV's rows: $(od -c words.txt 2>&1 | head -3 | tr '\n' ' ')"

rm -f steps.txt
timeout 60 xvfb-run -a bash drill_driver.sh >/dev/null 2>&1
code=$?
[[ $code -eq 0 ]] || fail "drill: exit code $code ($(tr '\n' ' ' <steps.txt 2>/dev/null))"
grep -qx box steps.txt 2>/dev/null || fail "the drill did not end with its box"
[[ -s kelo.set ]] || fail "the drill left no progress file"

echo "import smoke: $failed failed"
((failed == 0))
