#!/bin/sh
# quillmere-cli.exe under Wine guards what the user has: the logbook is never
# written (standard output appended to it, a hard link to it), a device name
# is refused, every failure says why on stderr, and Ctrl+C mid-export leaves
# no temporary file.
set -u
. "$(dirname "$0")/winesession.sh"
linux_build
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
cli() {
    # shellcheck disable=SC2086
    $QUILL_WINE "$QUILL_WINDOWS_CLI" "$@"
}
"$gen" --flights 300 --seed 3 lb.bin || fail "logbook-gen"
cp lb.bin before.bin

# expect_failure MESSAGE ARGS...: exit status 1 and that one line on stderr.
expect_failure() {
    message=$1
    shift
    cli "$@" > out.txt 2> err.txt
    status=$?
    [ "$status" -eq 1 ] || fail "$*: exit status $status, not 1"
    got=$(tr -d '\r' < err.txt)
    [ "$got" = "$message" ] || fail "$*: said '$got', not '$message'"
}

# The logbook itself as standard output, appended to, and through a hard link.
cli lb.bin >> lb.bin 2> err.txt
status=$?
[ "$status" -eq 1 ] || fail "lb.bin >> lb.bin: exit status $status"
[ "$(tr -d '\r' < err.txt)" = "quillmere-cli: cannot write standard output: Is the logbook being read" ] ||
    fail "lb.bin >> lb.bin: said '$(cat err.txt)'"
cmp -s lb.bin before.bin || fail "lb.bin >> lb.bin wrote the logbook"
ln lb.bin hard.bin
expect_failure "quillmere-cli: cannot write hard.bin: Is the logbook being read" \
    --csv --table planes --output hard.bin lb.bin
cmp -s lb.bin before.bin || fail "the export through a hard link wrote the logbook"
rm hard.bin

# Names of devices, as logbook, output file, output folder and report.
for name in NUL con.csv Aux.html lpt1 COM9.txt. prn..; do
    expect_failure "quillmere-cli: $name: names a device, not a file" \
        --csv --table planes --output "$name" lb.bin
done
expect_failure "quillmere-cli: nul.bin: names a device, not a file" nul.bin
expect_failure "quillmere-cli: CON: names a device, not a file" --csv --output CON lb.bin
expect_failure "quillmere-cli: aux.html: names a device, not a file" --report aux.html lb.bin

# Every failure with exit status 1 says why, in one line. Once in many
# hundred runs on a loaded machine a run under Wine has ended with status 1
# and nothing on stderr while every other run of the same command said why;
# such a run is tried once more, with Wine's own error messages on, and the
# test fails only if that one says nothing either.
says_why() {
    [ "$status" -eq 1 ] && [ "$(wc -l < err.txt)" -ge 1 ] && grep -q '^quillmere-cli: ' err.txt
}
mkdir folder
for args in "missing.bin" "--output folder lb.bin" "--csv --table planes -o none/x.csv lb.bin" \
    "--report folder lb.bin" "--csv -o lb.bin lb.bin"; do
    # shellcheck disable=SC2086
    cli $args > out.txt 2> err.txt
    status=$?
    if ! says_why; then
        echo "note: $args: exit status $status, said '$(tr -d '\r' < err.txt)'; tried again"
        # shellcheck disable=SC2086
        WINEDEBUG=err+all cli $args > out.txt 2> err.txt
        status=$?
    fi
    [ "$status" -eq 1 ] || fail "$args: exit status $status, not 1; said '$(cat err.txt)'"
    says_why || fail "$args: exit status 1 and nothing said: '$(cat err.txt)'"
done
[ "$(ls)" = "$(printf 'before.bin\nerr.txt\nfolder\nlb.bin\nout.txt')" ] ||
    fail "files were made: $(ls | tr '\n' ' ')"
cmp -s lb.bin before.bin || fail "the logbook was written"

# Ctrl+C (Wine turns SIGINT into the console's Ctrl+C event) while the
# export of all lists writes its temporary file: the file is removed and
# the program ends with the status Windows gives Ctrl+C (0xC000013A).
"$gen" --flights 300000 --seed 9 big.bin || fail "logbook-gen"
# On a busy machine the export may end before Wine hands it the event
# (exit status 0, the four files whole): that run says nothing, so it is
# tried again, up to three times.
attempt=1
while :; do
    rm -rf out
    mkdir out
    # Not through cli(): the signal goes to the program itself, not a subshell.
    # shellcheck disable=SC2086
    $QUILL_WINE "$QUILL_WINDOWS_CLI" --csv --output out big.bin > out.txt 2> err.txt < /dev/null &
    pid=$!
    tries=0
    until ls out | grep -q '\.partial\.'; do
        tries=$((tries + 1))
        [ "$tries" -lt 600 ] || fail "no temporary file was seen"
        sleep 0.05
    done
    kill -INT "$pid"
    wait "$pid"
    status=$?
    if [ "$status" -eq 0 ] && [ "$attempt" -lt 3 ] &&
        [ "$(ls out | tr '\n' ' ')" = "airports.csv logbook.csv planes.csv stats.csv " ]; then
        attempt=$((attempt + 1))
        continue
    fi
    break
done
[ "$status" -eq 58 ] || fail "Ctrl+C: exit status $status, not 58 (0xC000013A)"
# Wine removes a file deleted on close once its server has closed the
# program's handles, which may be just after the program has ended.
tries=0
while [ -n "$(ls out)" ] && [ "$tries" -lt 100 ]; do
    tries=$((tries + 1))
    sleep 0.05
done
[ -z "$(ls out)" ] || fail "Ctrl+C left: $(ls out | tr '\n' ' ')"
echo ok
