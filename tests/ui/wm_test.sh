#!/bin/sh
# Runs the window's first-position test under a real window manager (openbox
# on Xvfb) at the screen sizes pilots use, and the small ones at a scale of
# 1.5. Usage: wm_test.sh TEST_PROGRAM
# The X server takes a free display number, or QUILL_XVFB_DISPLAY (":71").
set -eu
program=$1
for run in 1366x768 1920x1080 1024x768@1.5 1366x768@1.5; do
    size=${run%@*}
    scale=1
    case "$run" in *@*) scale=${run#*@} ;; esac
    if [ -n "${QUILL_XVFB_DISPLAY:-}" ]; then
        display=$QUILL_XVFB_DISPLAY
        Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp 2>/dev/null &
        xvfb=$!
        sleep 1
    else
        fd_file=$(mktemp)
        Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fd_file" 2>/dev/null &
        xvfb=$!
        for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.05; done
        display=":$(cat "$fd_file")"
        rm -f "$fd_file"
    fi
    DISPLAY=$display openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    sleep 1
    status=0
    echo "screen $size at scale $scale on $display"
    DISPLAY=$display QUILL_TEST_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$program" || status=$?
    kill "$wm" "$xvfb" 2>/dev/null || true
    wait "$wm" "$xvfb" 2>/dev/null || true
    [ "$status" -eq 0 ] || exit "$status"
done
