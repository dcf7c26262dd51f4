#!/bin/sh
# The packages ./dev package made in dist/: the Debian package's contents,
# dependencies and programs run from an extracted copy; the zip's contents;
# the Windows installer installed and uninstalled silently under Wine (the
# caller's prefix, from tests/windows/winesession.sh), its programs run.
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$(dirname "$0")/../.." || exit 1
root=$(pwd)
version=$(build/bin/quillmere-cli --version | sed -n 's/^quillmere-cli //p')
[ -n "$version" ] || fail "no version from quillmere-cli --version"
deb="dist/quillmere_${version}_amd64.deb"
zip="dist/quillmere-$version-win64.zip"
setup="dist/quillmere-$version-setup.exe"
for file in "$deb" "$zip" "$setup"; do [ -s "$file" ] || fail "$file missing"; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The Debian package.
[ "$(dpkg-deb -f "$deb" Package)" = quillmere ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 zlib1g libsqlite3-0; do
    echo "$depends" | grep -q "$library" || fail "Depends lacks $library: $depends"
done
dpkg-deb -c "$deb" | awk '{print $6}' > "$work/contents"
for path in ./usr/bin/quillmere ./usr/bin/quillmere-cli \
    ./usr/share/applications/com.kelvane.Quillmere.desktop \
    ./usr/share/metainfo/com.kelvane.Quillmere.metainfo.xml \
    ./usr/share/mime/packages/com.kelvane.Quillmere.xml \
    ./usr/share/icons/hicolor/48x48/apps/quillmere.png \
    ./usr/share/icons/hicolor/32x32/apps/quillmere.png \
    ./usr/share/icons/hicolor/scalable/apps/quillmere.svg \
    ./usr/share/man/man1/quillmere.1.gz ./usr/share/man/man1/quillmere-cli.1.gz \
    ./usr/share/bash-completion/completions/quillmere-cli \
    ./usr/share/doc/quillmere/copyright ./usr/share/doc/quillmere/changelog.gz; do
    grep -qx "$path" "$work/contents" || fail "$deb lacks $path"
done
grep -v '^\./usr/' "$work/contents" | grep -qv '^\./$' && fail "$deb installs outside /usr"
dpkg-deb -x "$deb" "$work/deb"
# Debian's own check: no error and no warning; what it only notes is
# explained in the README.
lintian --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1
grep -E '^[EW]: ' "$work/lintian" && fail "lintian: $(cat "$work/lintian")"
zcat "$work/deb/usr/share/doc/quillmere/changelog.gz" > "$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's latest entry is not $version"
[ "$("$work/deb/usr/bin/quillmere-cli" --version)" = "quillmere-cli $version" ] ||
    fail "the packaged quillmere-cli"
"$work/deb/usr/bin/quillmere-cli" --csv --table planes samples/logbook.bin > "$work/planes.csv" ||
    fail "the packaged quillmere-cli on the sample"
build/bin/quillmere-cli --csv --table planes samples/logbook.bin | cmp -s - "$work/planes.csv" ||
    fail "the packaged quillmere-cli exports otherwise than the build"
ldd "$work/deb/usr/bin/quillmere" | grep -q 'not found' && fail "quillmere lacks a library"
# The window, offscreen, with the sample in a throwaway home: it runs until stopped.
mkdir -p "$work/home/Documents/Flight Simulator X Files"
cp samples/logbook.bin "$work/home/Documents/Flight Simulator X Files/"
env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DOCUMENTS_DIR="$work/home/Documents" \
    QT_QPA_PLATFORM=offscreen timeout 3 "$work/deb/usr/bin/quillmere" >/dev/null 2>&1
[ $? -eq 124 ] || fail "the packaged window did not keep running"

# The zip: both programs and the README in one folder.
unzip -Z1 "$zip" | sort > "$work/zip"
printf '%s\n' "quillmere-$version-win64/" "quillmere-$version-win64/Quillmere.exe" \
    "quillmere-$version-win64/README.txt" "quillmere-$version-win64/quillmere-cli.exe" |
    sort | cmp -s - "$work/zip" || fail "the zip holds: $(cat "$work/zip")"

# The installer, per user, silently.
[ -n "${WINEPREFIX:-}" ] || { echo "skipped the installer: no Wine prefix"; echo ok; exit 0; }
local_appdata=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Local | head -n 1)
[ -d "$local_appdata/Programs" ] && programs_before=yes || programs_before=no
wine "$setup" /S || fail "the installer failed"
installed=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Local/Programs/Quillmere 2>/dev/null)
[ -n "$installed" ] || fail "nothing installed in the user's Programs folder"
for name in Quillmere.exe quillmere-cli.exe README.txt Uninstall.exe; do
    [ -f "$installed/$name" ] || fail "$name not installed"
done
cmp -s "$installed/Quillmere.exe" build-windows/bin/Quillmere.exe || fail "another Quillmere.exe"
ls "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Quillmere.lnk \
    >/dev/null 2>&1 || fail "no Start-menu entry"
[ "$(wine "$installed/quillmere-cli.exe" --version)" = "quillmere-cli $version" ] ||
    fail "the installed quillmere-cli.exe"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillmere'
wine reg query "$key" /v DisplayVersion 2>/dev/null | grep -q "$version" ||
    fail "no uninstall entry"
# The installer and the uninstaller show the program's icon.
QUILL_WINDOW=build-windows/bin/Quillmere.exe QUILL_SETUP="$setup" \
    QUILL_UNINSTALLER="$installed/Uninstall.exe" wine build-windows/bin/windows_resources_tests.exe \
    --gtest_filter='*Installer*' >"$work/icon.log" 2>&1 && grep -q '^\[  PASSED  \] 1 test' "$work/icon.log" ||
    fail "the installer's icon: $(cat "$work/icon.log")"
# The pilot's settings, as the window leaves them.
settings='HKCU\Software\Kelvane\Quillmere\MAIN'
wine reg add "$settings" /v LOGBOOK /t REG_SZ /d 'C:\logbook.bin' /f >/dev/null 2>&1 || fail "reg add"
# As Settings > Apps runs it: the uninstaller copies itself away, so that it
# can remove its own folder, and returns at once.
wine "$installed/Uninstall.exe" /S || fail "the uninstaller failed"
tries=0
while [ -e "$installed" ] && [ "$tries" -lt 300 ]; do sleep 0.1; tries=$((tries + 1)); done
[ ! -e "$installed" ] || fail "left after uninstalling: $(ls -A "$installed")"
[ -d "$local_appdata/Programs" ] && programs_after=yes || programs_after=no
[ "$programs_after" = "$programs_before" ] ||
    fail "the Programs folder: before installing $programs_before, after uninstalling $programs_after"
wine reg query 'HKCU\Software\Kelvane\Quillmere\Install' >/dev/null 2>&1 &&
    fail "the installation's registry key stayed"
wine reg query "$settings" /v LOGBOOK >/dev/null 2>&1 || fail "the pilot's settings were removed"
ls "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Quillmere.lnk \
    >/dev/null 2>&1 && fail "the Start-menu entry stayed"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstall entry stayed"
echo ok
