#!/bin/sh
# The window program's command line without a display: --help and --version
# on standard output, a usage error on standard error with status 2.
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

[ $failed -eq 0 ] && echo "ok: the window's command line needs no display"
exit $failed
