#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with a Secret Service of its own: a private D-Bus session bus with
# gnome-keyring-daemon on it, its login keyring made (or opened) and unlocked with a test
# password, in a temporary home that is removed afterwards. Works headless, with no X display.
#   run-with-keyring.sh <command> [arguments…]
set -eu
scratch=$(mktemp -d "${TMPDIR:-/tmp}/torvalk-keyring.XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$scratch/home" "$scratch/data" "$scratch/config" "$scratch/cache" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
       XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime"
# No X: nothing may try to start a bus or ask for a password on a display.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export TORVALK_KEYRING_TEST=1
status=0
dbus-run-session -- sh -c '
    # The daemon reads the unlock password on its standard input and forks into the background.
    eval "$(printf %s testpass | gnome-keyring-daemon --unlock --components=secrets)"
    export GNOME_KEYRING_CONTROL
    exec "$@"' torvalk-keyring "$@" || status=$?
exit "$status"
