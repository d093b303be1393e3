#!/usr/bin/env bash
# Spaced review on the real executable under Xvfb, with the clock moved by faketime across five days: a
# list is learned on day 0 (one entry answered wrong first), and on each later day the title shows the
# entries that the model makes due, and Ctrl+R reviews them. The schedule: a new entry answered right is due
# 3 days later, one answered wrong 1 day later; a review answered right after 1 day is due 3 days later.
set -uo pipefail
source "$(dirname "$0")/scratch_folder.sh" "$1"

# Every entry of the first list has the same translation, so that it can be typed without reading the
# question; the second list's entry is answered wrong once.
printf 'a\tx\r\nb\tx\r\nc\tx\r\n' >same.txt
printf 'q\ty\r\n' >once_wrong.txt

# Under a faked clock fontconfig rewrites the caches it finds stale, and a real-clock start after that can
# sit in its event loop without a window. The faked runs get a configuration whose only cache is their own.
sed -e '/<cachedir/d' \
  -e 's|<include ignore_missing="yes">conf.d</include>|<include ignore_missing="yes">/etc/fonts/conf.d</include>|' \
  -e "s|</fontconfig>|<cachedir>$PWD/fontconfig-cache</cachedir></fontconfig>|" /etc/fonts/fonts.conf >fonts.conf
export FONTCONFIG_FILE=$PWD/fonts.conf

cat >driver.sh <<'DRIVER'
# driver.sh <day> <steps...>: runs the trainer on that day and takes the steps; writes the titles seen.
export LC_ALL=C.UTF-8 TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1
day=$1
shift
faketime "$day 10:00:00" ./kelomira -C1 2>stderr.txt &
pid=$!
main=""
# The trainer's windows; a box is told by its caption, on this private display only the trainer's.
window_of() { xdotool search --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -1; }
box_of() { xdotool search --onlyvisible --name '^Kelomira$' 2>/dev/null | head -1; }
wait_for() {
  local name=$1 found="" tries=0
  until found=$(window_of "$name") && [[ -n $found ]]; do
    sleep 0.1
    tries=$((tries + 1))
    if ((tries > 200)); then echo "no window named $name" >>steps.txt; exit 3; fi
  done
  echo "$found"
}
# A box of the trainer's is captioned Kelomira; each is answered with Return once it is up.
close_box() {
  local box="" tries=0
  until box=$(box_of) && [[ -n $box ]]; do
    sleep 0.1
    tries=$((tries + 1))
    if ((tries > 200)); then echo "no box" >>steps.txt; exit 3; fi
  done
  echo "box" >>steps.txt
  xdotool windowfocus --sync "$box" key Return
  sleep 0.4
}
main=$(wait_for '^Учим слова')
for step in "$@"; do
  case $step in
  open:*)
    dialog=$(wait_for 'Открыть|Open')
    xdotool windowfocus --sync "$dialog"
    sleep 0.4
    xdotool type --delay 20 "$PWD/${step#open:}"
    xdotool key Return
    sleep 0.5
    ;;
  cancel)
    dialog=$(wait_for 'Открыть|Open')
    xdotool windowfocus --sync "$dialog" key Escape
    sleep 0.5
    ;;
  ctrl+*)
    xdotool windowfocus --sync "$main" key "$step"
    sleep 0.5
    ;;
  right:*)
    xdotool windowfocus --sync "$main"
    xdotool type --delay 30 "${step#right:}"
    xdotool key Return
    sleep 0.4
    ;;
  wrong:*)
    # Enter takes only a spelled answer; Tab reaches OK, which judges any.
    xdotool windowfocus --sync "$main"
    xdotool type --delay 30 "${step#wrong:}"
    xdotool key Tab space
    sleep 0.4
    ;;
  box) close_box ;;
  title) echo "title: $(xdotool getwindowname "$main")" >>steps.txt ;;
  esac
done
xdotool windowfocus --sync "$main" key ctrl+q
wait "$pid"
DRIVER

failed=0
# run_day <day> <expected titles, one a line> <steps...>
run_day() {
  local day=$1 expected=$2
  shift 2
  rm -f steps.txt
  timeout 120 xvfb-run -a bash driver.sh "$day" "$@" >/dev/null 2>&1
  local code=$?
  local titles
  titles=$(grep '^title: ' steps.txt 2>/dev/null | sed 's/^title: //')
  if [[ $code -ne 0 ]]; then
    echo "review smoke: $day: exit code $code ($(tr '\n' ' ' <steps.txt 2>/dev/null))"
    failed=$((failed + 1))
  elif [[ $titles != "$expected" ]]; then
    echo "review smoke: $day: titles were [$titles], expected [$expected]"
    failed=$((failed + 1))
  fi
}

plain='Учим слова...'
due() { echo "Учим слова... — к повторению: $1"; }

run_day 2026-03-02 "$plain"$'\n'"$plain" \
  title open:same.txt right:x right:x right:x box ctrl+o open:once_wrong.txt wrong:z box right:y box title
run_day 2026-03-03 "$(due 1)"$'\n'"$plain" cancel title ctrl+r right:y box title
run_day 2026-03-04 "$plain" cancel title
run_day 2026-03-05 "$(due 3)"$'\n'"$plain" cancel title ctrl+r right:x right:x right:x box title
run_day 2026-03-06 "$(due 1)" cancel title

if ! sqlite3 kelo_review.sqlite 'PRAGMA integrity_check' | grep -qx ok; then
  echo "review smoke: the review database fails its integrity check"
  failed=$((failed + 1))
fi
reviews=$(sqlite3 kelo_review.sqlite 'SELECT count(*) FROM review_log' 2>/dev/null)
if [[ $reviews != 8 ]]; then
  echo "review smoke: $reviews reviews logged, expected 8 (4 on day 0, 1 on day 1, 3 on day 3)"
  failed=$((failed + 1))
fi
echo "review smoke: $failed failed"
((failed == 0))
