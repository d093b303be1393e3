#!/usr/bin/env bash
# Hears the real program: a PulseAudio server of the run's own with a null sink, the program under Xvfb
# opening a German list, F5 pressed on its question, and what reached the sink recorded from its monitor.
# The recording must be espeak-ng's own German for the phrase: its loudness envelope (10 ms frames) is
# compared with espeak-ng's synthesis of the phrase in German and in other voices, and German must match
# closely and better than any other voice.
set -uo pipefail
source "$(dirname "$0")/scratch_folder.sh" "$1"
cp "$(dirname "$exe")/kelomira_speech.so" .

phrase='Guten Morgen, meine Freunde'
printf ';languages: de ru\n%s\tдоброе утро, мои друзья\n' "$phrase" >german.txt

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
  --load="module-null-sink sink_name=nul rate=22050" --load=module-native-protocol-unix \
  >pulse.log 2>&1 &
pulse=$!
trap 'kill $pulse 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done

cat >driver.sh <<'DRIVER'
export LC_ALL=C.UTF-8
phrase=$1
window_of() { xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -1; }
wait_for() {
  local found="" tries=0
  until found=$(window_of "$1") && [[ -n $found ]]; do
    sleep 0.1
    tries=$((tries + 1))
    if ((tries > 200)); then echo "no window named $1" >>steps.txt; exit 3; fi
  done
  echo "$found"
}
./kelomira 2>stderr.txt &
pid=$!
main=$(wait_for '^Учим слова')
dialog=$(wait_for 'Открыть|Open')
xdotool windowfocus --sync "$dialog"
sleep 0.4
xdotool type --delay 20 "$PWD/german.txt"
xdotool key Return
sleep 1
parec --device=nul.monitor --format=s16le --rate=22050 --channels=1 --latency-msec=20 >heard.raw &
recorder=$!
sleep 1
xdotool windowfocus --sync "$main" key F5
echo "f5" >>steps.txt
sleep 3
kill "$recorder"
xdotool windowfocus --sync "$main" key ctrl+q
wait "$pid"
DRIVER

failed=0
fail() {
  echo "speech smoke: $1"
  failed=$((failed + 1))
}

rm -f steps.txt
timeout 60 xvfb-run -a bash driver.sh "$phrase" >/dev/null 2>&1
code=$?
[[ $code -eq 0 ]] || fail "exit code $code ($(tr '\n' ' ' <steps.txt 2>/dev/null)); $(head -c 300 stderr.txt 2>/dev/null)"
[[ -s heard.raw ]] || fail "nothing was recorded from the sink"

for voice in de en-gb fr-fr nl; do
  printf '%s' "$phrase" | espeak-ng -b 1 -v "$voice" --stdout >"ref_$voice.wav"
done
verdict=$(python3 - heard.raw ref_de.wav ref_en-gb.wav ref_fr-fr.wav ref_nl.wav <<'PY'
import array, math, sys, wave

def envelope(samples, rate):
    frame = rate // 100
    return [math.sqrt(sum(s * s for s in samples[i:i + frame]) / frame)
            for i in range(0, len(samples) - frame + 1, frame)]

def heard(path):
    data = array.array('h')
    with open(path, 'rb') as f:
        raw = f.read()
    data.frombytes(raw[:len(raw) // 2 * 2])
    return envelope(data, 22050)

def reference(path):
    with wave.open(path) as w:
        data = array.array('h')
        data.frombytes(w.readframes(w.getnframes()))
        return envelope(data, w.getframerate())

def correlation(a, b):
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    va = math.sqrt(sum((x - ma) ** 2 for x in a))
    vb = math.sqrt(sum((y - mb) ** 2 for y in b))
    if va == 0 or vb == 0:
        return 0.0
    return sum((x - ma) * (y - mb) for x, y in zip(a, b)) / (va * vb)

# The sink's monitor starts when the sound does, so its first frames may be lost: the reference may stand a
# little before the recording, and only what overlaps (at least four fifths of it) is compared.
def best(recorded, ref):
    scores = [0.0]
    for lag in range(-len(ref) // 5, len(recorded)):
        start = max(lag, 0)
        end = min(lag + len(ref), len(recorded))
        if (end - start) * 5 < len(ref) * 4:
            continue
        scores.append(correlation(recorded[start:end], ref[start - lag:end - lag]))
    return max(scores)

recorded = heard(sys.argv[1])
loud = max(recorded) if recorded else 0
scores = {path[4:-4]: best(recorded, reference(path)) for path in sys.argv[2:]}
print(f"peak={loud:.0f} " + " ".join(f"{voice}={score:.2f}" for voice, score in scores.items()))
PY
)
echo "speech smoke: $verdict"
de=$(sed -n 's/.* de=\([0-9.-]*\).*/\1/p' <<<"$verdict")
best_other=$(tr ' ' '\n' <<<"$verdict" | grep -E '^(en-gb|fr-fr|nl)=' | cut -d= -f2 | sort -g | tail -1)
if [[ -z $de ]]; then
  fail "the recording could not be compared"
elif ! python3 -c "import sys; sys.exit(0 if $de >= 0.8 else 1)"; then
  fail "what was heard is not espeak-ng's German for the phrase (correlation $de)"
elif ! python3 -c "import sys; sys.exit(0 if $de > $best_other + 0.05 else 1)"; then
  fail "another voice matches what was heard as well as German ($best_other against $de)"
fi

echo "speech smoke: $failed failed"
((failed == 0))
