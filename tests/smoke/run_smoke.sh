#!/usr/bin/env bash
# Starts the real executable under Xvfb: the list-builder road, on which two entries are typed and saved
# from the keyboard as a user would, and a bad option number whose error box is answered with Return.
set -uo pipefail
exe=$(realpath "$1")
progress="$(dirname "$exe")/kelo.set"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# No language chosen in the user's own settings.
export XDG_CONFIG_HOME="$work/config"

# A 1 x 1 splash picture, so that an about window never adds an error box of its own.
printf 'BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00' >new.bmp
printf '\x01\x00\x18\x00\x00\x00\x00\x00\x04\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00' >>new.bmp
printf '\x00\x00\x00\x00\xff\xff\xff\x00' >>new.bmp

# Runs inside the X server: starts the program and presses Return in every box captioned "Kelomira"
# until the program ends. Prints the number of boxes answered; exits with the program's exit code.
cat >driver.sh <<'DRIVER'
"$@" 2>stderr.txt &
pid=$!
answered=0
while kill -0 "$pid" 2>/dev/null; do
  sleep 0.2
  for window in $(xdotool search --onlyvisible --name '^Kelomira$' 2>/dev/null); do
    if xdotool windowfocus --sync "$window" key Return 2>/dev/null; then
      answered=$((answered + 1))
    fi
  done
done
wait "$pid"
code=$?
echo "$answered" >answered.txt
exit "$code"
DRIVER

# Runs inside the X server on the list-builder road: types two entries into the builder, saves them through
# the save dialog under the name given first, and closes the builder. Exits with the program's exit code.
cat >builder_driver.sh <<'DRIVER'
export LC_ALL=C.UTF-8
out=$1
shift
"$@" 2>stderr.txt &
pid=$!
visible() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null; }
# Each text is typed in a keyboard layout that has its letters, as a user switches layouts: xdotool would
# otherwise lend a spare key to each missing letter, and the program may read that key after it has been
# taken back.
in_layout() {
  setxkbmap -layout "$1"
  sleep 0.5
}
until builder=$(visible | head -1) && [[ -n $builder ]]; do sleep 0.1; done
xdotool windowfocus --sync "$builder"
in_layout us
xdotool type --delay 40 'cat'
xdotool key Return
in_layout ru
xdotool type --delay 40 'кошка'
xdotool key Return
in_layout us
xdotool type --delay 40 'dog'
xdotool key Tab
in_layout ru
xdotool type --delay 40 'собака'
xdotool key Return
in_layout us
xdotool key ctrl+s
until dialog=$(visible | grep -vx "$builder" | head -1) && [[ -n $dialog ]]; do sleep 0.1; done
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool type --delay 20 "$out"
xdotool key Return
until [[ -s $out ]]; do sleep 0.1; done
sleep 0.3
xdotool windowfocus --sync "$builder" key Escape
wait "$pid"
DRIVER

progress_state() {
  if [[ -e $progress ]]; then stat -c '%s %Y' "$progress"; else echo none; fi
}

failed=0
passed=0
fail() {
  echo "smoke: $1"
  failed=$((failed + 1))
}

# expect <exit code> <boxes: none|some> <text the error stream must hold, or ""> <name> <arguments...>
expect() {
  local want=$1 boxes=$2 stderr_text=$3 name=$4
  shift 4
  local before
  before=$(progress_state)
  rm -f stderr.txt answered.txt
  timeout 60 xvfb-run -a bash driver.sh "$exe" "$@" >/dev/null 2>&1
  local got=$?
  local answered
  answered=$(cat answered.txt 2>/dev/null || echo 0)
  local ok=1
  if [[ $got -ne $want ]]; then
    fail "$name: exit code $got, expected $want"
    ok=0
  fi
  if [[ $boxes == none && $answered -ne 0 ]]; then
    fail "$name: $answered message boxes, expected none"
    ok=0
  elif [[ $boxes == some && $answered -eq 0 ]]; then
    fail "$name: no error box was shown"
    ok=0
  fi
  if [[ -n $stderr_text ]] && ! grep -qF -- "$stderr_text" stderr.txt 2>/dev/null; then
    fail "$name: the error stream does not name $stderr_text"
    ok=0
  fi
  if [[ $(progress_state) != "$before" ]]; then
    fail "$name: the progress file was written"
    ok=0
  fi
  ((ok)) && passed=$((passed + 1))
}

# builder_road <name> <arguments...>: the builder runs until it is closed, and its list is the two entries
# typed, in Windows-1251 with CR LF line ends.
builder_road() {
  local name=$1
  shift
  local before
  before=$(progress_state)
  rm -f stderr.txt typed.txt
  timeout 60 xvfb-run -a bash builder_driver.sh "$work/typed.txt" "$exe" "$@" >/dev/null 2>&1
  local got=$?
  local ok=1
  if [[ $got -ne 0 ]]; then
    fail "$name: exit code $got, expected 0"
    ok=0
  fi
  # cat TAB кошка CR LF dog TAB собака CR LF, the Cyrillic in Windows-1251.
  printf 'cat\t\xea\xee\xf8\xea\xe0\r\ndog\t\xf1\xee\xe1\xe0\xea\xe0\r\n' >expected.txt
  if ! cmp -s expected.txt typed.txt; then
    fail "$name: the saved list is not the two entries typed: $(od -c typed.txt 2>&1 | head -3 | tr "\n" " ")"
    ok=0
  fi
  if [[ $(progress_state) != "$before" ]]; then
    fail "$name: the progress file was written"
    ok=0
  fi
  ((ok)) && passed=$((passed + 1))
}

builder_road "list-builder road" tc
builder_road "list-builder road ignores a bad option behind it" tc -Ax
expect 1 some "'x'" "bad option number" -Ax
expect 1 some "''" "switch number in the next argument" -C 5
expect 1 some "'0'" "learn count below 1" -C0
# Qt's own options are the program's arguments like any other: they hide neither "tc" nor a bad number.
expect 1 some "'x'" "-reverse does not make tc the first argument" -reverse tc -Cx
expect 1 some "'x'" "-style does not take the next argument" -style -Cx

echo "smoke: $passed passed, $failed failed"
((failed == 0))
