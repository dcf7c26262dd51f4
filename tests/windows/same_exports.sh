#!/bin/sh
# quillmere-cli.exe under Wine writes the same bytes as the Linux build: every
# sort, both separators, generated and damaged logbooks, files and stdout.
set -u
. "$(dirname "$0")/winesession.sh"
linux_build
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1

# Relative paths, which mean the same to both programs.
"$gen" --flights 300 --seed 11 plain.bin || fail "logbook-gen"
"$gen" --flights 600 --seed 12 --unique-titles whole.bin || fail "logbook-gen"
# Damage: negative NaNs (0xFF bytes) in the hours of some flights, which print
# as "-nan" (mingw's printf would write "nan"), four 0xFF bytes in some field
# near the end, and the file cut inside a record.
head -c $(($(wc -c < whole.bin) * 2 / 3)) whole.bin > damaged.bin
nan_offsets=$(od -An -v -tu1 damaged.bin | awk '
    { for (i = 1; i <= NF; i++) byte[n++] = $i }
    END {
        flights = 0
        for (p = 0; p + 4 <= n; p += size) {
            size = byte[p + 1] + 256 * byte[p + 2]
            if (size < 4) break
            if (byte[p] != 5) continue
            flights++
            if (flights % 7 == 0) print p + 24   # total hours
            if (flights % 11 == 0) print p + 28  # night hours
        }
    }')
# Near the end, where the reading may stop at a broken record length.
for offset in $nan_offsets $(($(wc -c < damaged.bin) * 4 / 5)); do
    printf '\377\377\377\377' | dd of=damaged.bin bs=1 seek="$offset" conv=notrunc 2>/dev/null
done
"$linux_cli" --csv --table logbook damaged.bin | grep -q -- -nan || fail "no negative NaN in damaged.bin"

run_both() { # name, arguments...
    name=$1
    shift
    mkdir -p "linux-$name" "windows-$name"
    "$linux_cli" "$@" > "linux-$name.out" 2>/dev/null
    echo $? > "linux-$name.status"
    # shellcheck disable=SC2086
    $QUILL_WINE "$QUILL_WINDOWS_CLI" "$@" > "windows-$name.out" 2>/dev/null
    echo $? > "windows-$name.status"
}

compare() { # name, logbook
    cmp -s "linux-$1.status" "windows-$1.status" || fail "$1 on $2: exit status differs"
    cmp -s "linux-$1.out" "windows-$1.out" || fail "$1 on $2: standard output differs"
}

every_sort="none plane:asc plane:desc hours:asc hours:desc airport:asc airport:desc landings:asc
landings:desc take_off:asc take_off:desc"
for book in plain.bin damaged.bin; do
    run_both text "$book"
    compare text "$book"
    run_both stdout --csv --table logbook --separator ';' "$book"
    compare stdout "$book"
    sorts=$every_sort
    [ "$book" = plain.bin ] && sorts="none hours:desc take_off:asc"
    for separator in , ';'; do
        for sort in $sorts; do
            rm -rf linux-all windows-all
            mkdir linux-all windows-all
            if [ "$sort" = none ]; then set --; else set -- --sort "$(echo "$sort" | tr _ ' ')"; fi
            "$linux_cli" --csv --separator "$separator" "$@" --output linux-all "$book" \
                2>linux-all.err
            linux_status=$?
            $QUILL_WINE "$QUILL_WINDOWS_CLI" --csv --separator "$separator" "$@" \
                --output windows-all "$book" 2>windows-all.err
            windows_status=$?
            what="$book, separator '$separator', sort $sort"
            [ "$linux_status" -eq "$windows_status" ] ||
                fail "$what: exit status differs: $linux_status on Linux ($(cat linux-all.err)), $windows_status under Wine ($(cat windows-all.err))"
            for name in logbook stats planes airports; do
                [ -f "linux-all/$name.csv" ] || fail "$what: Linux wrote no $name.csv"
            done
            diff -r linux-all windows-all > /dev/null || fail "$what: the exports differ"
        done
    done
done

# A standard output that cannot be written (a full device) is the same error
# on both: exit 1 and one line that says so, whether text or CSV.
for format in text csv; do
    if [ "$format" = csv ]; then set -- --csv --table logbook; else set --; fi
    "$linux_cli" "$@" plain.bin > /dev/full 2> linux-err
    linux_status=$?
    $QUILL_WINE "$QUILL_WINDOWS_CLI" "$@" plain.bin > /dev/full 2> windows-err
    windows_status=$?
    [ "$linux_status" -eq 1 ] && [ "$windows_status" -eq 1 ] ||
        fail "$format to a full device: exit $linux_status on Linux, $windows_status on Windows"
    tr -d '\r' < windows-err | cmp -s - linux-err ||
        fail "$format to a full device: the messages differ: $(cat linux-err) / $(cat windows-err)"
done
echo ok
