#!/bin/sh
# cmake --install puts both programs, the desktop entry, the AppStream
# metainfo, the MIME type of logbook.bin, the icons, the manual pages and the
# bash completion where a Linux desktop finds them.
#   CMAKE=path/to/cmake sh install_test.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/quill-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install: $*" >&2; exit 1; }
for program in quillmere quillmere-cli; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program missing or not executable"
done
desktop=$prefix/share/applications/com.kelvane.Quillmere.desktop
metainfo=$prefix/share/metainfo/com.kelvane.Quillmere.metainfo.xml
mime=$prefix/share/mime/packages/com.kelvane.Quillmere.xml
icons=$prefix/share/icons/hicolor
for file in "$desktop" "$metainfo" "$mime" "$icons/48x48/apps/quillmere.png" \
    "$icons/32x32/apps/quillmere.png" "$icons/scalable/apps/quillmere.svg"; do
    [ -s "$file" ] || fail "${file#"$prefix"/} missing"
done
for program in quillmere quillmere-cli; do
    page=$prefix/share/man/man1/$program.1.gz
    [ -s "$page" ] || fail "share/man/man1/$program.1.gz missing"
    gzip -t "$page" || fail "$program.1.gz is not gzip"
    zcat "$page" | grep -q "^\.TH $(echo "$program" | tr a-z A-Z | sed 's/-/\\\\-/') 1 " ||
        fail "$program.1.gz is not the manual page of $program"
done
completion=$prefix/share/bash-completion/completions/quillmere-cli
grep -q 'complete -F _quillmere_cli quillmere-cli' "$completion" ||
    fail "no bash completion for quillmere-cli"
grep -qx 'Exec=quillmere %f' "$desktop" || fail "the desktop entry does not start quillmere on a file"
grep -qx 'Icon=quillmere' "$desktop" || fail "the desktop entry does not name the icon"
# File managers offer the program for logbook.bin: the desktop entry's type is
# the one whose glob names that file.
type=$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$desktop")
[ -n "$type" ] || fail "the desktop entry declares no MIME type"
grep -q "<mime-type type=\"$type\">" "$mime" || fail "$type is not the type of ${mime#"$prefix"/}"
grep -q '<glob pattern="logbook.bin"/>' "$mime" || fail "no glob for logbook.bin"
if command -v update-mime-database >/dev/null; then
    update-mime-database "$prefix/share/mime" || fail "update-mime-database refuses the type"
    grep -qx "$type:logbook.bin" "$prefix/share/mime/globs" || fail "logbook.bin is not $type"
fi
grep -q '<launchable type="desktop-id">com.kelvane.Quillmere.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch the desktop entry"
# The PNG header holds width and height at bytes 16 to 23.
for size in 48 32; do
    dims=$(od -An -tu1 -j16 -N8 "$icons/${size}x${size}/apps/quillmere.png" | tr -s ' ')
    [ "$dims" = " 0 0 0 $size 0 0 0 $size" ] || fail "the ${size}x${size} icon is$dims"
done
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
if command -v appstreamcli >/dev/null; then appstreamcli validate --no-net "$metainfo" >/dev/null; fi
echo "install: all files in place"
