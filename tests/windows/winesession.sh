# Sourced by the scripts that run Windows programs: one Wine prefix with one
# persistent wineserver, so each process does not start a server of its own
# (a second per process), and an X display of its own for their windows.

fail() { echo "FAIL: $*" >&2; exit 1; }

# linux_build: the Linux programs the Windows ones are held to, from
# QUILL_LINUX_BIN; without them the test is skipped (exit 77). Sets linux_cli
# and gen.
linux_build() {
    linux_cli="$QUILL_LINUX_BIN/quillmere-cli"
    gen="$QUILL_LINUX_BIN/logbook-gen"
    if [ ! -x "$linux_cli" ] || [ ! -x "$gen" ]; then
        echo "skipped: no Linux build in $QUILL_LINUX_BIN to compare with"
        exit 77
    fi
}

# display_start: Xvfb on a display it finds free itself (-displayfd), with
# openbox on it. Sets DISPLAY, XVFB_PID and OPENBOX_PID. A number picked by
# looking for lock files in /tmp could be one that another Xvfb holds from
# another root (a chroot, a container): this one would fail to start and the
# programs would draw on the other's screen. The screen is wider than the
# window driver's wide window (1400 pixels of client area), which a window
# manager would otherwise cut to the screen.
display_start() {
    number_file=$(mktemp "${TMPDIR:-/tmp}/quillmere-display.XXXXXX")
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number_file" </dev/null \
        >/dev/null 2>&1 &
    XVFB_PID=$!
    tries=0
    while [ ! -s "$number_file" ] && [ "$tries" -lt 200 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    display=$(head -n 1 "$number_file")
    rm -f "$number_file"
    [ -n "$display" ] || fail "Xvfb did not start"
    export DISPLAY=":$display"
    OPENBOX_PID=
    if command -v openbox >/dev/null; then
        openbox </dev/null >/dev/null 2>&1 &
        OPENBOX_PID=$!
    fi
}

# display_stop: ends the openbox and Xvfb started above.
display_stop() {
    for pid in ${OPENBOX_PID:-} ${XVFB_PID:-}; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    OPENBOX_PID= XVFB_PID=
}

# wine_start PREFIX: a new prefix (an empty or missing folder), its server and
# its first boot. Sets WINEPREFIX and WINE_SERVER_PID.
wine_start() {
    export WINEPREFIX="$1" WINEDEBUG=-all
    # No menu entries or file associations in the user's desktop, and no
    # offer to install Mono or Gecko, which the programs do not use.
    export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
    mkdir -p "$WINEPREFIX"
    wineserver -f -p </dev/null >/dev/null 2>&1 &
    WINE_SERVER_PID=$!
    # Until it listens, a Wine process would start a server of its own. Its
    # socket is in /tmp/.wine-UID, or with Debian's wine in the temporary
    # folder that the prefix's file "wineserver" names.
    server="server-$(stat -c %D "$WINEPREFIX")-$(printf %x "$(stat -c %i "$WINEPREFIX")")"
    tries=0
    while [ "$tries" -lt 200 ]; do
        [ -S "/tmp/.wine-$(id -u)/$server/socket" ] && break
        [ -f "$WINEPREFIX/wineserver" ] &&
            [ -S "/tmp/$(cat "$WINEPREFIX/wineserver")/$server/socket" ] && break
        sleep 0.05
        tries=$((tries + 1))
    done
    wineboot -i </dev/null >/dev/null 2>&1
}

# wine_stop: ends the prefix's Windows processes, then the server started
# above. Safe under set -e, for a trap.
wine_stop() {
    [ -n "${WINE_SERVER_PID:-}" ] || return 0
    server_folder=
    [ -f "$WINEPREFIX/wineserver" ] && server_folder="/tmp/$(cat "$WINEPREFIX/wineserver")"
    wineserver -k </dev/null >/dev/null 2>&1 || true
    kill "$WINE_SERVER_PID" 2>/dev/null || true
    wait "$WINE_SERVER_PID" 2>/dev/null || true
    WINE_SERVER_PID=
    case "$server_folder" in /tmp/wine-?*) rm -rf "$server_folder" ;; esac
}
