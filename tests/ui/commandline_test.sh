#!/bin/sh
# The window program's command line without a display: --help and --version
# on standard output, a usage error on standard error with status 2, a
# failure outside the window's commands on standard error with status 1.
#   commandline_test.sh QUILLMERE QUILLMERE_CLI
set -u
program=$1 cli=$2
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb # a window would need the display that is not there
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

"$program" --help >"$out" 2>"$err"; status=$?
[ $status -eq 0 ] || fail "--help exits $status: $(cat "$err")"
head -n 1 "$out" | grep -qx 'usage: quillmere \[LOGBOOK\]' || fail "--help: $(head -n 1 "$out")"
[ ! -s "$err" ] || fail "--help writes to stderr: $(cat "$err")"

"$program" --version >"$out" 2>"$err"; status=$?
[ $status -eq 0 ] || fail "--version exits $status"
version=$("$cli" --version | sed 's/^quillmere-cli //')
[ "$(cat "$out")" = "quillmere $version" ] || fail "--version: $(cat "$out"), not quillmere $version"

for wrong in "--bogus" "-x" "one.bin two.bin"; do
    # shellcheck disable=SC2086 # the words are the arguments
    "$program" $wrong >"$out" 2>"$err"; status=$?
    [ $status -eq 2 ] || fail "$wrong exits $status"
    [ ! -s "$out" ] || fail "$wrong writes to stdout: $(cat "$out")"
    head -n 1 "$err" | grep -q '^quillmere: ' || fail "$wrong: $(head -n 1 "$err")"
    sed -n 2p "$err" | grep -qx 'usage: quillmere \[LOGBOOK\]' || fail "$wrong: no usage on stderr"
done
"$program" --bogus 2>&1 >/dev/null | head -n 1 | grep -qx 'quillmere: unknown option --bogus' ||
    fail "--bogus is not named"

# What throws outside the window's commands (memory running out as the
# program starts: the test step throws what a failed allocation throws) ends
# the program with one line on stderr and status 1, no window shown. Qt's
# own notices may come before it.
QT_QPA_PLATFORM=offscreen QUILLMERE_TEST_STEP="throw start" "$program" >"$out" 2>"$err"
status=$?
[ $status -eq 1 ] || fail "an exception at the start exits $status"
[ "$(tail -n 1 "$err")" = "quillmere: out of memory" ] ||
    fail "an exception at the start says: $(cat "$err")"
[ ! -s "$out" ] || fail "an exception at the start writes to stdout: $(cat "$out")"

[ $failed -eq 0 ] && echo "ok: the window's command line needs no display"
exit $failed
