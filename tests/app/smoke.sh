#!/usr/bin/env bash
# kelpton in a real terminal (tmux, 80x25) in a fresh program folder with both languages: the
# language question, English menus and status line, the shell command and the way back,
# Alt-X quits with exit code 0, and the closing line comes after the screen is restored.
# Then German in a second folder: German menus and status line, a binding of kelpton.key with
# its hint in the menu and its key running the command, F1 help, and a second start that does
# not ask again. Waits up to 30 s per screen; skips (77) without tmux.
set -u
bin="$1"; data="$2"
command -v tmux >/dev/null || exit 77
session="kelptonsmoke$$"
# Every start gets a tmux server of its own: killing a server's last session makes it exit
# while the next start may already be connecting to it.
run=0; sock="$session-$run"
tmux() { command tmux -L "$sock" "$@"; }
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
  "KELPTON_HOME='$home' SHELL=/bin/sh TERM=xterm-256color '$bin'; echo EXITED \$?; sleep 30"
wait_for "Do you wish the german" || fail "no language question"
tmux send-keys -t "$session" Enter
wait_for "Alt-X Exit" || fail "no English status line"
tmux capture-pane -p -t "$session" | head -1 | grep -q "Program.*Image.*Tape.*Help" || fail "no menu bar"
# The shell command hands the terminal to a shell and takes it back afterwards.
tmux send-keys -t "$session" M-p
wait_for "Shell" || fail "the program menu did not open"
tmux send-keys -t "$session" s
wait_for "Type EXIT to return" || fail "no shell message"
tmux send-keys -t "$session" 'echo SHELL-$((40 + 2))' Enter
wait_for "SHELL-42" || fail "the shell did not run"
tmux send-keys -t "$session" exit Enter
wait_for "Alt-X Exit" || fail "no screen after the shell"
tmux capture-pane -p -t "$session" | grep -q "SHELL-42" && fail "shell output left on the screen"
tmux capture-pane -p -t "$session" | head -1 | grep -q "Program.*Image.*Tape.*Help" || fail "no menu bar after the shell"
tmux send-keys -t "$session" M-x
wait_for "EXITED" || fail "Alt-X did not end the program"
screen=$(tmux capture-pane -p -t "$session")
grep -q "EXITED 0" <<<"$screen" || fail "exit code not 0"
grep -q "░" <<<"$screen" && fail "screen not restored"
# The closing line stands after the restored screen, right before the exit line.
grep -v '^$' <<<"$screen" | tail -2 | head -1 | grep -q "Kelpton has ended" || fail "closing line missing"
grep -q "^ResFile=$home/kelpton.res$" "$home/kelpton.cfg" || fail "ResFile not written"

# German, chosen once and kept.
rm -f "$home/kelpton.cfg"
echo "HARDWAREINFO,CTRLF9,Strg-F9" >"$home/kelpton.key"
start() {
  tmux kill-server 2>/dev/null
  run=$((run + 1)); sock="$session-$run"
  tmux new -d -s "$session" -x 80 -y 25 \
    "KELPTON_HOME='$home' TERM=xterm-256color '$bin'; echo EXITED \$?; sleep 30"
}
start
wait_for "Do you wish the german" || fail "no language question in the second folder"
tmux send-keys -t "$session" g
wait_for "Alt-X Ende" || fail "no German status line"
tmux capture-pane -p -t "$session" | head -1 | grep -q "Programm.*Speicher.*Hilfe" || fail "no German menu bar"
tmux send-keys -t "$session" F10
wait_for "Hardware..." || fail "the program menu did not open"
tmux capture-pane -p -t "$session" | grep -q "Hardware.*Strg-F9" || fail "no hint of the binding in the menu"
# Esc closes the menu, a second Esc leaves the menu bar; each alone, not the start of a key.
tmux send-keys -t "$session" Escape; sleep 0.3
tmux send-keys -t "$session" Escape; sleep 0.3
tmux send-keys -t "$session" C-F9
wait_for "LPT1 bei \$378" || fail "the bound key did not show the hardware information"
tmux send-keys -t "$session" Enter
tmux send-keys -t "$session" F1
wait_for "Kelpton kopiert" || fail "F1 showed no German help"
tmux send-keys -t "$session" Escape; sleep 0.3  # a lone Esc, not the start of the next key
tmux send-keys -t "$session" M-x
wait_for "EXITED 0" || fail "German session did not end with 0"
grep -q "^ResFile=$home/kelptond.res$" "$home/kelpton.cfg" || fail "German resource file not recorded"
start
wait_for "Alt-X Ende" || fail "second start not German"
tmux capture-pane -p -t "$session" | grep -q "Do you wish" && fail "second start asked again"
tmux send-keys -t "$session" M-x
wait_for "EXITED 0" || fail "second German session did not end with 0"
echo ok
