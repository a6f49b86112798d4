#!/usr/bin/env bash
# kelpton in a real terminal (tmux, 80x25) in a fresh program folder with both languages: the
# language question, English menus and status line, Alt-X quits with exit code 0, and the
# closing line comes after the screen is restored. Waits up to 30 s per screen; skips (77)
# without tmux.
set -u
bin="$1"; data="$2"
command -v tmux >/dev/null || exit 77
session="kelptonsmoke$$"
tmux() { command tmux -L "$session" "$@"; }  # a server of its own, never shared with other tests
home=$(mktemp -d)
trap 'tmux kill-server 2>/dev/null; rm -rf "$home"' EXIT
cp "$data"/{kelpton.res,kelptond.res,kelpton.hlp,kelptond.hlp,kelpton.cmd,kelpton.key,charset.c64} "$home"/
fail() { echo "FAIL: $*"; tmux capture-pane -p -t "$session" 2>/dev/null; exit 1; }
wait_for() {
  for _ in $(seq 1 300); do
    tmux capture-pane -p -t "$session" | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
tmux new -d -s "$session" -x 80 -y 25 \
  "KELPTON_HOME='$home' TERM=xterm-256color '$bin'; echo EXITED \$?; sleep 30"
wait_for "Do you wish the german" || fail "no language question"
tmux send-keys -t "$session" Enter
wait_for "Alt-X Exit" || fail "no English status line"
tmux capture-pane -p -t "$session" | head -1 | grep -q "Program.*Image.*Tape.*Help" || fail "no menu bar"
tmux send-keys -t "$session" M-x
wait_for "EXITED" || fail "Alt-X did not end the program"
screen=$(tmux capture-pane -p -t "$session")
grep -q "EXITED 0" <<<"$screen" || fail "exit code not 0"
grep -q "░" <<<"$screen" && fail "screen not restored"
# The closing line stands after the restored screen, right before the exit line.
grep -v '^$' <<<"$screen" | tail -2 | head -1 | grep -q "Kelpton has ended" || fail "closing line missing"
grep -q "^ResFile=$home/kelpton.res$" "$home/kelpton.cfg" || fail "ResFile not written"
echo ok
