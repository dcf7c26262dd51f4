#!/bin/bash
# A program's manual page and bash completion keep up with its --help: every
# option --help lists is described in the page's OPTIONS and offered by the
# completion; the page formats without a warning from man.
#   documented_test.sh PROGRAM MANPAGE [COMPLETION]
# With a completion file, it is also run as bash would: the options, the
# tables of the usage line and the column titles --sort takes.
set -u
program=$1 page=$2 completion=${3:-}
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# man reports a formatting problem on stderr and still exits 0; lintian reads
# the page in UTF-8 at 80 columns.
for form in "" "-E UTF-8 -Tutf8 -Z"; do
    # shellcheck disable=SC2086 # the form is words
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings $form -l "$page" 2>&1 >/dev/null) ||
        fail "man cannot format $page"
    [ -z "$warnings" ] || fail "man warns on $page${form:+ ($form)}: $warnings"
done

help=$("$program" --help) || fail "$program --help exits non-zero"
# The words of --help that are options: -x or --name.
options=$(printf '%s\n' "$help" | tr ' ,[]|=()' '\n' | grep -E '^--?[a-z][a-z-]*$' | sort -u)
[ -n "$options" ] || fail "no option found in $program --help"

# The OPTIONS section of the page, with roff's minus signs as typed.
described=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" | sed 's/\\-/-/g')
for option in $options; do
    printf '%s\n' "$described" | grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" ||
        fail "$option is not described in the OPTIONS of $page"
done

if [ -z "$completion" ]; then
    [ $failed -eq 0 ] && echo "documented: every option of $program --help is in its page"
    exit $failed
fi

bash -n "$completion" || fail "$completion is not valid bash"
# What the completion offers for the words of a command line, the last one
# being completed, one offer a line.
offers() {
    bash --norc -c '
        . /usr/share/bash-completion/bash_completion || exit 1
        . "$0" || exit 1
        name=$(complete -p "$1" | sed -n "s/^complete -F \([^ ]*\) .*/\1/p")
        [ -n "$name" ] || exit 1
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
        COMPREPLY=()
        "$name" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}"' "$completion" "$@"
}
name=$(basename "$program")
offered=$(offers "$name" -) || fail "$completion does not complete $name"
for option in $options; do
    printf '%s\n' "$offered" | grep -qx -- "$option" || fail "$completion does not offer $option"
done

# --table NAME: the names of the usage line.
tables=$(printf '%s\n' "$help" | sed -n 's/.*--table \([a-z|]*\).*/\1/p' | head -n 1 | tr '|' '\n' | sort)
[ -n "$tables" ] || fail "no table names in the usage of $program"
[ "$(offers "$name" --table '' | sort)" = "$tables" ] ||
    fail "--table completes $(offers "$name" --table '' | tr '\n' ' ')instead of $(echo $tables)"

# --sort COLUMN: the titles --help names, each blank escaped, in any case.
titles=$(printf '%s\n' "$help" | sed -n 's/.*(\(Plane[^)]*\)).*/\1/p' | sed 's/, /\n/g')
[ -n "$titles" ] || fail "no sort column titles in $program --help"
while IFS= read -r title; do
    escaped=$(printf '%s' "$title" | sed 's/ /\\ /g')
    lower=$(printf '%s' "$title" | cut -c1-3 | tr 'A-Z' 'a-z')
    offers "$name" --sort "$lower" | grep -qxF -- "$escaped:desc" ||
        fail "--sort $lower does not complete to $escaped:desc"
done <<EOF
$titles
EOF

[ $failed -eq 0 ] && echo "documented: every option of $program --help is in its page and completion"
exit $failed
