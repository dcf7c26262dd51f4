#!/bin/sh
# The command-line tool as a separate process: exit status, stderr and files.
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$QUILL_GEN" --flights 50 --seed 7 "$dir/logbook.bin" || fail "logbook-gen"
cp "$dir/logbook.bin" "$dir/before.bin"

"$QUILL_CLI" "$dir/logbook.bin" > "$dir/text.txt" || fail "text output exit status"
grep -q '^TOTALS' "$dir/text.txt" || fail "text output lacks the totals row"

mkdir "$dir/out"
"$QUILL_CLI" --csv --separator ';' --output "$dir/out" "$dir/logbook.bin" || fail "export all"
for name in logbook stats planes airports; do
    [ -s "$dir/out/$name.csv" ] || fail "$name.csv missing"
done
"$QUILL_CLI" --csv --table stats --separator ';' "$dir/logbook.bin" > "$dir/stats.csv"
cmp -s "$dir/stats.csv" "$dir/out/stats.csv" || fail "stdout and file exports differ"
cmp -s "$dir/logbook.bin" "$dir/before.bin" || fail "the logbook was changed"

# Only the tool's own line, whatever the environment lacks (Qt warns of a
# missing XDG_RUNTIME_DIR).
env -u XDG_RUNTIME_DIR "$QUILL_CLI" "$dir/missing.bin" 2> "$dir/err.txt"
[ $? -eq 1 ] || fail "missing logbook must exit 1"
[ "$(wc -l < "$dir/err.txt")" -eq 1 ] || fail "one line on stderr expected"
grep -q 'missing.bin' "$dir/err.txt" || fail "stderr must name the path"

"$QUILL_CLI" --table nope "$dir/logbook.bin" 2> /dev/null
[ $? -eq 2 ] || fail "usage error must exit 2"

"$QUILL_CLI" --csv --table planes --output "$dir/no/such/dir/p.csv" "$dir/logbook.bin" 2> "$dir/err.txt"
[ $? -eq 1 ] || fail "unwritable output must exit 1"
grep -q 'p.csv' "$dir/err.txt" || fail "stderr must name the output"
echo ok
