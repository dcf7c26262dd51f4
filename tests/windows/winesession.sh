# Sourced by the scripts that run Windows programs: one Wine prefix with one
# persistent wineserver, so each process does not start a server of its own
# (a second per process).

# wine_start PREFIX: a new prefix (an empty or missing folder), its server and
# its first boot. Sets WINEPREFIX and WINE_SERVER_PID.
wine_start() {
    export WINEPREFIX="$1" WINEDEBUG=-all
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
