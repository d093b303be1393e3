#!/usr/bin/env bash
# Checks the Debian package: its dependencies resolve, it installs under /usr only, and its desktop entry
# and AppStream metadata validate where they were installed. Then unpacks it into a scratch root and starts
# its executable under Xvfb as a menu would: from the home folder, with a fresh data folder. Start-up must
# show no error box (the splash picture comes from the installed data folder), a lesson must run to its
# score, the statistics window must open, and after the Exit command the progress file must be in the user's data folder and nowhere else.
set -uo pipefail
deb=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=0
fail() {
  echo "package smoke: $1"
  failed=1
}

apt-get install --simulate -q "$deb" >/dev/null 2>&1 || fail "its dependencies do not resolve"
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
outside=$(grep -v '^\./usr/' <<<"$contents")
[[ -z $outside ]] || fail "files outside /usr: $outside"
# Lists in Hebrew or Arabic show boxes without a font that has those letters.
recommends=$(dpkg-deb --field "$deb" Recommends)
[[ $recommends == *fonts-dejavu-core* ]] || fail "Recommends lacks fonts-dejavu-core: $recommends"
# Qt's own Russian for the open and save dialogs.
depends=$(dpkg-deb --field "$deb" Depends)
[[ $depends == *qt6-translations-l10n* ]] || fail "Depends lacks qt6-translations-l10n: $depends"
grep -q '/kelomira/kelomira_statistics\.so$' <<<"$contents" || fail "no statistics module"
dpkg -x "$deb" "$scratch/root" || { echo "package smoke: cannot unpack $deb"; exit 1; }
desktop-file-validate "$scratch/root/usr/share/applications/kelomira.desktop" || fail "desktop entry"
appstreamcli validate-tree --no-net "$scratch/root/usr" >/dev/null || fail "AppStream metadata of the tree"
exe="$scratch/root/usr/bin/kelomira"
export HOME="$scratch/home"
export XDG_DATA_HOME="$scratch/data"
# The program speaks Russian under the C locale, and so does Qt's open dialog, from Qt's catalogue.
export XDG_CONFIG_HOME="$scratch/config" LC_ALL=C.UTF-8
mkdir -p "$HOME"
cd "$HOME"
printf 'cat\tkoshka\n' >words.txt

# Runs inside the X server. Prints what it saw, one word a line, and exits with the program's exit code.
cat >"$scratch/driver.sh" <<'DRIVER'
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
# Waits up to a minute for a window named like $1 (a first start on a fresh machine may be slow; speed is
# measured elsewhere); fails at once if a box captioned Kelomira shows instead, unless $1 is that box.
wait_for() {
  for _ in $(seq 300); do
    if [[ $1 != '^Kelomira$' && -n $(visible '^Kelomira$') ]]; then echo "unexpected-box"; return 1; fi
    window=$(visible "$1")
    if [[ -n $window ]]; then echo "$window"; return 0; fi
    sleep 0.2
  done
  echo "missing"
  return 1
}
# What the screen and the program were like when a step gave up.
report() {
  echo "windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
  kill -0 "$pid" 2>/dev/null && echo "program: running" || echo "program: ended"
}
type_into() { xdotool windowfocus --sync "$1" type --delay 15 "$2" && xdotool key Return; }

"$@" 2>"$HOME/stderr.txt" &
pid=$!
finish() { report; kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; exit 99; }

dialog=$(wait_for '^Открыть$') || { echo "start: $dialog"; finish; }
echo "start: no-box"
echo "seconds to the open dialog: $SECONDS"
type_into "$dialog" "$HOME/words.txt"
main=$(wait_for '^Учим слова') || { echo "open: $main"; finish; }
answers=0
while [[ -z $(visible '^Kelomira$') && $answers -lt 10 ]]; do
  type_into "$main" koshka
  answers=$((answers + 1))
  sleep 0.3
done
box=$(wait_for '^Kelomira$') || { echo "lesson: no-score"; finish; }
echo "lesson: ended-after-$answers"
xdotool windowfocus --sync "$box" key Return
sleep 0.3
# Файл → Статистика… loads its window, with Qt Charts, from the installed module.
xdotool windowfocus --sync "$main" key ctrl+shift+r
statistics=$(wait_for '^Статистика$') || { echo "statistics: $statistics"; finish; }
echo "statistics: shown"
xdotool windowfocus --sync "$statistics" key Escape
sleep 0.3
# Файл → Выход by its shortcut, which saves as the menu item does.
xdotool windowfocus --sync "$main" key ctrl+q
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null && { echo "exit: still-running"; finish; }
wait "$pid"
DRIVER

# An X server that never came up is the machine's fault, not the package's: then it is tried once more.
for attempt in 1 2; do
  output=$(timeout 300 xvfb-run -a bash "$scratch/driver.sh" "$exe" 2>/dev/null)
  code=$?
  grep -q 'could not connect to display' "$HOME/stderr.txt" 2>/dev/null || break
  echo "package smoke: no X server on attempt $attempt"
  rm -rf "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
done
echo "$output" | sed 's/^/  /'
if [[ $code -ne 0 ]]; then
  fail "exit code $code, expected 0"
  echo "the program's error output:"
  sed 's/^/  /' "$HOME/stderr.txt"
fi
grep -qx 'start: no-box' <<<"$output" || fail "start-up did not reach the open dialog without a box"
grep -q '^lesson: ended-after-5$' <<<"$output" || fail "the lesson did not end after five right answers"
grep -qx 'statistics: shown' <<<"$output" || fail "the statistics window did not open from its module"

progress="$XDG_DATA_HOME/kelomira/kelo.set"
if [[ ! -f $progress ]]; then
  fail "no progress file in the data folder"
else
  size=$(stat -c %s "$progress")
  [[ $size -eq 112 ]] || fail "progress file of $size bytes, expected one 112-byte record"
  # The record: name length, "words.txt", then Lessons at offset 101 and the first score after it.
  record=$(od -An -tu1 -j101 -N2 "$progress" | tr -s ' ')
  [[ $record == " 1 100" ]] || fail "record holds lessons and score '$record', expected ' 1 100'"
  [[ $(head -c 10 "$progress" | tail -c 9) == words.txt ]] || fail "record is not named words.txt"
fi
strays=$(find "$scratch/root" "$HOME" -name kelo.set)
[[ -z $strays ]] || fail "progress written outside the data folder: $strays"

if ((failed)); then
  echo "package smoke: failed"
  exit 1
fi
echo "package smoke: passed"
