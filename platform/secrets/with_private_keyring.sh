#!/bin/sh
# Runs a test program on a D-Bus session bus of its own with a keyring
# daemon answering as the Secret Service; nothing of the user's session or
# keyrings is reached. KVO_PRIVATE_KEYRING tells the program it may use it.
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export HOME="$dir" XDG_DATA_HOME="$dir/data" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir/config"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
export KVO_PRIVATE_KEYRING=1
exec dbus-run-session -- sh -c '
  printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"' sh "$@"
