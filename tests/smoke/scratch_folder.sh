# Sourced by the smoke runs with the executable's path: moves into a scratch folder of their own, removed
# on exit, with a copy of the executable (which keeps its progress and review files in its own folder,
# away from other smoke runs) and a 1x1 splash picture.
exe=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$exe" kelomira
# The settings, too, are the run's own, never the user's: no language chosen there, so the runs set
# the locale they expect.
export XDG_CONFIG_HOME="$work/config"

printf 'BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00' >new.bmp
printf '\x01\x00\x18\x00\x00\x00\x00\x00\x04\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00' >>new.bmp
printf '\x00\x00\x00\x00\xff\xff\xff\x00' >>new.bmp
