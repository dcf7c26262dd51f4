#!/bin/sh
# Quillmere.exe under Wine and Xvfb, started as a new user would: a throwaway
# home whose Documents folder holds the simulator's logbook, a new Wine prefix.
# A driver program reads the four lists from outside, clicks headers, reads
# the registry and closes the window; the lists must hold what the Linux
# build's quillmere-cli exports. A second start finds the logbook through the
# registry, and so does quillmere-cli.exe without a LOGBOOK.
set -u
. "$(dirname "$0")/winesession.sh"
linux_build
command -v Xvfb >/dev/null || { echo "skipped: no Xvfb"; exit 77; }

work=$(mktemp -d)
own_display=
cleanup() {
    # QUILL_SCREEN_SHOTS: a folder to keep the lists' pictures in, to look at.
    if [ -n "${QUILL_SCREEN_SHOTS:-}" ]; then
        mkdir -p "$QUILL_SCREEN_SHOTS"
        for picture in "$work"/*/*.ppm "$work"/*/*.png; do
            [ -f "$picture" ] || continue
            name="$(basename "$(dirname "$picture")")-$(basename "$picture")"
            convert "$picture" "$QUILL_SCREEN_SHOTS/${name%.*}.png" 2>/dev/null ||
                cp "$picture" "$QUILL_SCREEN_SHOTS/$name"
        done
    fi
    wine_stop
    [ -n "$own_display" ] && display_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
# The display of the Windows stage, or one of its own.
if [ -z "${DISPLAY:-}" ]; then
    display_start
    own_display=1
fi

export HOME="$work/home"
documents="$HOME/Documents"
mkdir -p "$documents/Flight Simulator X Files"
"$gen" --flights 200 --seed 21 "$documents/Flight Simulator X Files/logbook.bin" ||
    fail "logbook-gen"
wine_start "$work/prefix"
cd "$work" || exit 1

expect_lists() { # out folder, logbook: the lists hold what the Linux export holds
    for list in logbook stats planes airports; do
        "$linux_cli" --csv --table "$list" "$2" > "$1/expected-$list.csv"
        cmp -s "$1/expected-$list.csv" "$1/$list.csv" || fail "$1: the $list list differs"
    done
    grep -q '^TOTALS$' "$1/totals.txt" || fail "$1: the logbook's last row is not its totals row"
}

window_args= # what the next run_window gives Quillmere.exe on its command line
run_window() { # out folder [replacement logbook]: start the window, drive it, wait for it to end
    mkdir -p "$1"
    # shellcheck disable=SC2086 # the arguments are words without blanks
    $QUILL_WINE "$QUILL_WINDOW" $window_args >/dev/null 2>&1 &
    window=$!
    $QUILL_WINE "$QUILL_DRIVER" "$@" || fail "$1: the driver failed"
    wait "$window" || fail "$1: Quillmere.exe did not end well"
}

# First start: found in the documents folder, remembered in the registry.
run_window first
[ "$(cat first/title.txt)" = "Quillmere 1.00D © 2026 Kelvane" ] || fail "title: $(cat first/title.txt)"
book="$documents/Flight Simulator X Files/logbook.bin"
expect_lists first "$book"
grep -q '^LOGBOOK=REG_SZ C:\\users\\[^\\]*\\Documents\\Flight Simulator X Files\\logbook.bin$' \
    first/registry.txt || fail "registry after the first start: $(cat first/registry.txt)"
grep -q '^EXPORTPATH=(absent)$' first/registry.txt || fail "EXPORTPATH written without an export"
# The statistics list is as high as its ten rows need, at least 166 pixels;
# the lists below it move down by as much. No right-hand list scrolls sideways.
stats=$(sed -n 's/^stats-ten-rows //p' first/layout.txt)
[ -n "$stats" ] || fail "the statistics list's rows were not measured"
[ "$stats" -gt 166 ] || stats=166
planes=$((10 + stats + 10))
airports=$((planes + 176))
printf '%s\n' "client 1000x600" "logbook 10,10 760x580 hscroll vscroll" "stats 780,10 210x$stats" \
    "planes 780,$planes 210x166 vscroll" "airports 780,$airports 210x$((590 - airports)) vscroll" \
    "stats-ten-rows $(sed -n 's/^stats-ten-rows //p' first/layout.txt)" | cmp -s - first/layout.txt ||
    fail "the lists in a 1000 x 600 client area: $(cat first/layout.txt)"
# The last column, tooltips, the keyboard menu, the focused selection.
awk -F'|' '$2 != $3 { print "  " $1 ": " $2 ", expected " $3; bad = 1 } END { exit bad }' \
    first/checks.txt >&2 || fail "the window's behaviour (above)"
[ -s first/checks.txt ] || fail "nothing was checked"
printf '%s\n' owner=main main=disabled centre=main "Quillmere Version 1.00D" "Copyright © 2026 Kelvane" OK \
    "Contact: help@kelvane.example" | cmp -s - first/about.txt ||
    fail "the About box: $(cat first/about.txt)"

# Header clicks: Hours ascending, again descending, then Plane keeps descending;
# Landings ascending; the logbook and statistics lists do not sort.
for step in "click1-planes hours:asc" "click2-planes hours:desc" "click3-planes plane:desc" \
    "click4-airports landings:asc"; do
    set -- $step
    table=${1#*-}
    "$linux_cli" --csv --table "$table" --sort "$2" "$book" > "first/expected-$1.csv"
    cmp -s "first/expected-$1.csv" "first/$1.csv" || fail "$1: not sorted by $2"
done
cmp -s first/planes.csv first/click1-planes.csv && fail "the Hours click reordered nothing"
cmp -s first/logbook.csv first/click5-logbook.csv || fail "a logbook header click sorted"
cmp -s first/stats.csv first/click6-stats.csv || fail "a statistics header click sorted"

# Second start: the remembered path comes first. It now names another logbook,
# outside the documents folder.
"$gen" --flights 30 --seed 22 "$work/second.bin" || fail "logbook-gen"
second="Z:$(echo "$work/second.bin" | tr / '\\')"
$QUILL_WINE reg add 'HKCU\Software\Kelvane\Quillmere\MAIN' /v LOGBOOK /t REG_SZ /d "$second" /f \
    >/dev/null 2>&1 || fail "reg add"
run_window again
expect_lists again "$work/second.bin"
grep -qF "LOGBOOK=REG_SZ $second" again/registry.txt || fail "registry: $(cat again/registry.txt)"

# quillmere-cli.exe without a LOGBOOK reads the same value.
$QUILL_WINE "$QUILL_WINDOWS_CLI" --csv --table planes > cli-planes.csv 2>cli.err ||
    fail "quillmere-cli.exe without a logbook: $(cat cli.err)"
cmp -s cli-planes.csv again/expected-planes.csv || fail "quillmere-cli.exe read another logbook"

# A third start on the same logbook, which is replaced while the window is
# open: the logbook list follows it.
"$gen" --flights 45 --seed 23 "$work/third.bin" || fail "logbook-gen"
run_window followed "Z:$(echo "$work/third.bin" | tr / '\\')" "$second"
"$linux_cli" --csv --table logbook "$work/second.bin" > followed/expected-logbook.csv
cmp -s followed/expected-logbook.csv followed/followed-logbook.csv ||
    fail "the window did not follow its replaced logbook"

# The same with the logbook remembered by a bare file name, one in the
# folder the window starts in: it watches that folder.
cp "$work/third.bin" "$work/bare.bin" || fail "cp"
"$gen" --flights 50 --seed 25 "$work/bare-next.bin" || fail "logbook-gen"
$QUILL_WINE reg add 'HKCU\Software\Kelvane\Quillmere\MAIN' /v LOGBOOK /t REG_SZ /d bare.bin /f \
    >/dev/null 2>&1 || fail "reg add"
run_window bare "Z:$(echo "$work/bare-next.bin" | tr / '\\')" bare.bin
"$linux_cli" --csv --table logbook "$work/bare-next.bin" > bare/expected-logbook.csv
cmp -s bare/expected-logbook.csv bare/followed-logbook.csv ||
    fail "the window did not follow its logbook named without a folder"

# A fourth start on a logbook of long flights, its totals near 100,000 hours:
# every number shows whole, the planes list still fits its width (the
# driver's checks), and the lists hold what the Linux export holds.
# It is named on the command line, and remembered once read.
"$gen" --flights 60 --seed 24 --hours-scale 1000 "$work/long.bin" || fail "logbook-gen"
long="Z:$(echo "$work/long.bin" | tr / '\\')"
window_args=$long
run_window long
window_args=
expect_lists long "$work/long.bin"
grep -qF "LOGBOOK=REG_SZ $long" long/registry.txt || fail "registry: $(cat long/registry.txt)"
grep -q '^logbook column 6 shows [0-9]\{4\}' long/checks.txt ||
    fail "the long logbook's totals are short: $(grep 'column 6' long/checks.txt)"
awk -F'|' '$2 != $3 { print "  " $1 ": " $2 ", expected " $3; bad = 1 } END { exit bad }' \
    long/checks.txt >&2 || fail "the window on long flights (above)"

# A logbook named on the command line that cannot be read: the window opens
# with empty lists, and the logbook remembered stays as it was.
mkdir -p missing
$QUILL_WINE "$QUILL_WINDOW" 'Z:\nowhere\logbook.bin' >/dev/null 2>&1 &
window=$!
$QUILL_WINE "$QUILL_DRIVER" --glance missing || fail "missing: the driver failed"
wait "$window" || fail "missing: Quillmere.exe did not end well"
printf '%s\n' "logbook 0" "statistics 0" "planes 0" "airports 0" "LOGBOOK=REG_SZ $long" |
    cmp -s - missing/glance.txt || fail "a logbook that cannot be read: $(cat missing/glance.txt)"

# What the notice over the empty logbook list says, read from its pixels by
# OCR, its grey made black. Wine's small unsmoothed font reads with a letter
# or two wrong ("Z::nowhere"), so the line read must start alike "Cannot read
# PATH: " by 85 in 100 of its letters (Python's difflib) and go on with a
# reason and a dot; another notice ("No logbook found. ...") is far from it.
if command -v tesseract >/dev/null && command -v convert >/dev/null; then
    convert missing/logbook.ppm -colorspace Gray -filter Lanczos -resize 400% -threshold 85% \
        missing/logbook.png &&
        tesseract missing/logbook.png missing/notice --psm 6 >/dev/null 2>&1 ||
        fail "tesseract could not read the notice"
    python3 - missing/notice.txt 'Cannot read Z:\nowhere\logbook.bin: ' <<'EOF' ||
import difflib, sys
start = sys.argv[2]
def alike(line):
    return difflib.SequenceMatcher(None, line[:len(start)], start).ratio()
best = max(open(sys.argv[1], encoding="utf-8").read().splitlines(), key=alike)
sys.exit(0 if alike(best) >= 0.85 and len(best.rstrip()) > len(start) + 3
         and best.rstrip().endswith(".") else 1)
EOF
        fail "the notice of a missing logbook reads: $(cat missing/notice.txt)"
else
    echo "not read: the notice of a missing logbook (no tesseract or ImageMagick)"
fi

# The lists' pixels: a logbook remembered, the same named on the command line,
# and the same dropped from another program on a window showing another.
picture() { # out folder [Quillmere.exe's argument]
    mkdir -p "$1"
    $QUILL_WINE "$QUILL_WINDOW" ${2:+"$2"} >/dev/null 2>&1 &
    window=$!
    $QUILL_WINE "$QUILL_DRIVER" --picture "$1" || fail "$1: the driver failed"
    wait "$window" || fail "$1: Quillmere.exe did not end well"
}
# Where two pictures differ, for a failure message: their sizes, how many
# pixels differ and the box around them (ImageMagick), so that a failure on
# a machine whose pictures are gone still says what changed.
where_different() { # picture, picture
    command -v compare >/dev/null || return 0
    sizes=$(identify -format '%wx%h ' "$1" "$2" 2>/dev/null)
    pixels=$(compare -metric AE "$1" "$2" null: 2>&1)
    box=$(compare "$1" "$2" -compose src -highlight-color white -lowlight-color black miff:- \
        2>/dev/null | convert - -format '%@' info: 2>/dev/null)
    echo " (sizes ${sizes% }; $pixels pixels differ, within $box)"
}
same_pictures() { # folder, folder
    for list in logbook statistics planes airports; do
        cmp -s "$1/$list.ppm" "$2/$list.ppm" ||
            fail "$2: the $list list differs from $1's$(where_different "$1/$list.ppm" "$2/$list.ppm")"
    done
}
picture remembered
grep -qF "LOGBOOK=REG_SZ $long" remembered/registry.txt ||
    fail "remembered: $(cat remembered/registry.txt)"
picture given "$long"
same_pictures remembered given
if command -v xdotool >/dev/null && [ -x "$QUILL_LINUX_BIN/quill-drag-source" ]; then
    mkdir -p dropped
    $QUILL_WINE "$QUILL_WINDOW" "$second" >/dev/null 2>&1 &
    window=$!
    $QUILL_WINE "$QUILL_DRIVER" --dropped dropped &
    driver=$!
    tries=0
    while [ ! -s dropped/target.txt ] && [ "$tries" -lt 600 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    [ -s dropped/target.txt ] || fail "dropped: the driver did not find the window"
    read -r x y < dropped/target.txt
    # The file a file manager would drag: a file:// URL through the display.
    # Released before the window has answered that it takes it, a drag drops
    # nothing; on a busy machine the pilot drags again.
    for attempt in 1 2 3; do
        QT_QPA_PLATFORM=xcb "$QUILL_LINUX_BIN/quill-drag-source" "$work/long.bin" \
            >/dev/null 2>&1 &
        source=$!
        from=$(xdotool search --sync --onlyvisible --name quill-drag-source | tail -n 1)
        # In a bottom corner on the other side of the screen from the list:
        # the lists' pictures are taken from the screen, and the source,
        # raised by its click, would otherwise lie over a corner of them.
        if [ "$x" -lt 960 ]; then corner=1780; else corner=0; fi
        xdotool windowmove --sync "$from" "$corner" 940
        eval "$(xdotool getwindowgeometry --shell "$from")"
        sx=$((X + 60)) sy=$((Y + 40))
        xdotool mousemove --sync "$sx" "$sy" mousedown 1
        for step in 1 2 3 4 5 6 7 8 9 10; do
            xdotool mousemove --sync $((sx + (x - sx) * step / 10)) $((sy + (y - sy) * step / 10))
            sleep 0.05
        done
        sleep 0.5
        xdotool mouseup 1 mousemove 0 0
        tries=0
        while kill -0 "$driver" 2>/dev/null && [ "$tries" -lt 150 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        kill "$source" 2>/dev/null
        wait "$source" 2>/dev/null
        kill -0 "$driver" 2>/dev/null || break
        echo "dropped: drag $attempt dropped nothing, again"
    done
    wait "$driver" || fail "dropped: the driver failed"
    wait "$window" || fail "dropped: Quillmere.exe did not end well"
    same_pictures given dropped
    grep -qF "LOGBOOK=REG_SZ $long" dropped/registry.txt ||
        fail "the dropped logbook was not remembered: $(cat dropped/registry.txt)"
else
    echo "not tried: a real drop (no xdotool or no quill-drag-source in $QUILL_LINUX_BIN)"
fi

# No console: --help, --version and a usage error show the usage in a box.
for case in "help 0 --help" "version 0 --version" "bogus 2 --bogus"; do
    set -- $case
    mkdir -p "$1"
    $QUILL_WINE "$QUILL_WINDOW" "$3" >/dev/null 2>&1 &
    window=$!
    $QUILL_WINE "$QUILL_DRIVER" --box "$1" || fail "$1: the driver failed"
    wait "$window"
    status=$?
    [ "$status" -eq "$2" ] || fail "Quillmere.exe $3 ends with $status, not $2"
done
grep -q '^usage: Quillmere.exe \[LOGBOOK\]' help/box.txt || fail "--help: $(cat help/box.txt)"
grep -qx 'Quillmere.exe [0-9.]*' version/box.txt || fail "--version: $(cat version/box.txt)"
grep -q '^unknown option --bogus$' bogus/box.txt && grep -q '^usage: Quillmere.exe' bogus/box.txt ||
    fail "--bogus: $(cat bogus/box.txt)"

# A command whose work throws (memory running out as the workbook's file is
# made: the test step throws what a failed allocation throws) says so in a
# box and writes nothing; the window goes on until it is closed. What throws
# outside the window's handlers, as it starts, ends the program with status 1
# and one line on standard error, no window shown.
mkdir -p stopped
QUILLMERE_TEST_STEP="throw opened book.xlsx" $QUILL_WINE "$QUILL_WINDOW" >/dev/null 2>&1 &
window=$!
$QUILL_WINE "$QUILL_DRIVER" --stopped stopped || fail "stopped: the driver failed"
wait "$window" || fail "stopped: Quillmere.exe did not end well"
grep -qx 'Could not carry out the command:' stopped/box.txt && grep -qx 'out of memory' stopped/box.txt ||
    fail "a command that throws says: $(cat stopped/box.txt)"
[ "$(ls stopped)" = "box.txt" ] || fail "a command that throws left: $(ls stopped | tr '\n' ' ')"
QUILLMERE_TEST_STEP="throw start" $QUILL_WINE "$QUILL_WINDOW" >started.out 2>started.err
status=$?
[ "$status" -eq 1 ] || fail "Quillmere.exe throwing as it starts ends with $status, not 1"
[ "$(tr -d '\r' < started.err)" = "Quillmere.exe: out of memory" ] ||
    fail "Quillmere.exe throwing as it starts says: $(cat started.err)"

echo ok
