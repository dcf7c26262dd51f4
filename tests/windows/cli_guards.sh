#!/bin/sh
# quillmere-cli.exe under Wine guards what the user has: the logbook is never
# written (standard output appended to it, a hard link to it), a device name
# is refused, every failure says why on stderr, and neither Ctrl+C nor
# TerminateProcess mid-export leaves a temporary file or a mixed folder.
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

# The export of all lists caught at each of its steps (the test step pauses
# it there) and ended there by Ctrl+C (Wine turns SIGINT into the console's
# Ctrl+C event) or by TerminateProcess (taskkill /F): no temporary file is
# left, ever. Ctrl+C before the files go in place leaves the four older
# ones and the status Windows gives Ctrl+C (0xC000013A); once they go in
# place it waits until all four are in. TerminateProcess there, which no
# program can hold off, leaves the files already in whole and the others
# older (the files kept aside go with the process).
mkdir whole
cli --csv --output whole lb.bin > out.txt 2> err.txt || fail "the export of all lists: $(cat err.txt)"
older_files() {
    rm -rf out
    mkdir out
    for name in logbook stats planes airports; do echo "older $name" > "out/$name.csv"; done
}
# is_file NAME older|whole
is_file() {
    case $2 in
    older) [ "$(cat "out/$1")" = "older ${1%.csv}" ] ;;
    *) cmp -s "out/$1" "whole/$1" ;;
    esac
}
for step in "opened logbook.csv" "opened planes.csv" "written" "placed logbook.csv" \
    "placed airports.csv"; do
    for way in ctrl-c terminate; do
        older_files
        # Emptied here: the program's own redirect may come after the wait
        # below has looked at the last run's words.
        : > err.txt
        QUILLMERE_TEST_STEP="pause $step" $QUILL_WINE "$QUILL_WINDOWS_CLI" --csv --output out lb.bin \
            > out.txt 2> err.txt < /dev/null &
        pid=$!
        tries=0
        until grep -q "paused at $step (process [0-9]*)" err.txt; do
            tries=$((tries + 1))
            [ "$tries" -lt 600 ] || fail "$step: the export never paused there: $(cat err.txt)"
            sleep 0.05
        done
        if [ "$way" = ctrl-c ]; then
            kill -INT "$pid"
        else
            process=$(sed -n 's/.*(process \([0-9]*\)).*/\1/p' err.txt | tr -d '\r')
            $QUILL_WINE taskkill /F /PID "$process" > /dev/null 2>&1 ||
                fail "$step: taskkill /F /PID $process failed; the program said: $(cat err.txt)"
        fi
        wait "$pid"
        status=$?
        # Wine removes a file marked for deletion once its server has closed
        # the program's handles, which may be just after the program ended.
        tries=0
        while ls out | grep -q '\.partial\.' && [ "$tries" -lt 100 ]; do
            tries=$((tries + 1))
            sleep 0.05
        done
        ! ls out | grep -q '\.partial\.' || fail "$step, $way: left $(ls out | tr '\n' ' ')"
        [ "$(ls out | tr '\n' ' ')" = "airports.csv logbook.csv planes.csv stats.csv " ] ||
            fail "$step, $way: the folder holds $(ls out | tr '\n' ' ')"
        case "$way $step" in
        "ctrl-c placed"*)
            [ "$status" -eq 58 ] || [ "$status" -eq 0 ] ||
                fail "$step, Ctrl+C: exit status $status, not 58 (0xC000013A) or 0" ;;
        ctrl-c*)
            [ "$status" -eq 58 ] || fail "$step, Ctrl+C: exit status $status, not 58 (0xC000013A)" ;;
        esac
        # In file order: whole up to the one the step placed, older after.
        expected=older
        case "$way $step" in "ctrl-c placed"* | "terminate placed"*) expected=whole ;; esac
        for name in logbook.csv stats.csv planes.csv airports.csv; do
            is_file "$name" "$expected" || fail "$step, $way: $name is not $expected"
            [ "$way $step" != "terminate placed $name" ] || expected=older
        done
    done
done
echo ok
