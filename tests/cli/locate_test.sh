#!/bin/sh
# quillmere-cli without LOGBOOK, as a process in a throwaway home and without a
# display: it finds the logbook where the window would and never writes the
# window's settings.
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
home="$dir/home"
mkdir -p "$home"
cli() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u WINEPREFIX -u XDG_DATA_HOME \
        HOME="$home" XDG_CONFIG_HOME="$home/.config" USER=pilot "$QUILL_CLI" "$@"
}

cli --table stats --csv > "$dir/out.txt" 2> "$dir/err.txt"
[ $? -eq 1 ] || fail "nothing found must exit 1"
grep -q 'none found' "$dir/err.txt" || fail "stderr must say none was found"
grep -qF "$home/Documents/Fichiers Flight Simulator X/logbook.bin" "$dir/err.txt" ||
    fail "stderr must list the French documents folder"
grep -qF "$home/Documents/Flight Simulator X Files/logbook.bin" "$dir/err.txt" ||
    fail "stderr must list the English documents folder"
grep -qF "$home/.wine" "$dir/err.txt" || fail "stderr must list the Wine prefix"
grep -qF "$home/.local/share/Steam" "$dir/err.txt" || fail "stderr must list Steam"
[ -s "$dir/out.txt" ] && fail "nothing belongs on stdout"
[ -e "$home/.config/Kelvane" ] && fail "the settings must not be created"

mkdir -p "$home/Documents/flight simulator x files"
"$QUILL_GEN" --flights 20 --seed 3 "$home/Documents/flight simulator x files/Logbook.BIN" ||
    fail "logbook-gen"
cli --table stats --csv > "$dir/found.txt" || fail "the documents logbook must be read"
"$QUILL_CLI" --table stats --csv "$home/Documents/flight simulator x files/Logbook.BIN" \
    > "$dir/named.txt" || fail "named logbook"
cmp -s "$dir/found.txt" "$dir/named.txt" || fail "the found logbook is not the one read"

# The window's remembered logbook comes first; its settings stay untouched.
"$QUILL_GEN" --flights 7 --seed 4 "$dir/remembered.bin" || fail "logbook-gen"
mkdir -p "$home/.config/Kelvane"
printf '[MAIN]\nLOGBOOK=%s\nEXPORTPATH=/exports\n' "$dir/remembered.bin" \
    > "$home/.config/Kelvane/quillmere.conf"
cp "$home/.config/Kelvane/quillmere.conf" "$dir/conf.before"
cli --table stats --csv > "$dir/found.txt" || fail "the remembered logbook must be read"
"$QUILL_CLI" --table stats --csv "$dir/remembered.bin" > "$dir/named.txt"
cmp -s "$dir/found.txt" "$dir/named.txt" || fail "the remembered logbook must win"
cmp -s "$home/.config/Kelvane/quillmere.conf" "$dir/conf.before" ||
    fail "the window's settings were changed"
[ "$(ls -A "$home/.config/Kelvane")" = "quillmere.conf" ] || fail "files left in the settings folder"
echo ok
