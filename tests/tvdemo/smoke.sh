#!/usr/bin/env bash
# Runs the framework demo in a real terminal (tmux) at 80x25 and 100x40: it must draw the
# desktop, open a dialog with F2, take typed text through its filter, select with Shift-Left,
# end with Alt-X, and a Ctrl-C run must end with the terminal restored. Skips (exit 77)
# without tmux.
set -u
demo="$1"
command -v tmux >/dev/null || exit 77
# Every run gets a tmux server of its own: killing a shared server's last session makes it exit
# while the next run may already be connecting to it.
session="tvsmoke$$"
sock="$session-0"
tmux() { command tmux -L "$sock" "$@"; }
out=$(mktemp)
trap 'tmux kill-server 2>/dev/null; rm -f "$out"' EXIT
fail() { echo "FAIL: $*"; tmux capture-pane -p -t "$session" 2>/dev/null; exit 1; }
wait_for() {  # text, tries
  for _ in $(seq 1 "${2:-300}"); do
    tmux capture-pane -p -t "$session" | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
wait_gone() {  # text
  for _ in $(seq 1 300); do
    tmux capture-pane -p -t "$session" | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  return 1
}
run=0
for size in "80 25" "100 40"; do
  set -- $size
  run=$((run + 1)); sock="$session-$run"
  tmux new -d -s "$session" -x "$1" -y "$2" \
    "TERM=xterm-256color '$demo' 2> '$out'; echo EXITED; sleep 5"
  wait_for "Alt-X Exit" || fail "no status line at $size"
  tmux send-keys -t "$session" F2
  wait_for "Controls" || fail "F2 did not open the dialog at $size"
  tmux send-keys -t "$session" a 1 F
  wait_for "1F" || fail "typed text not shown at $size"
  # Shift-Left selects the last character and typing replaces it.
  tmux send-keys -t "$session" S-Left 0
  wait_for "10" || fail "Shift-Left did not select at $size"
  tmux send-keys -t "$session" Enter
  # Alt-X only quits once the dialog is gone: on a busy machine it may take a moment.
  wait_gone "Controls" || fail "Enter did not close the dialog at $size"
  tmux send-keys -t "$session" M-x
  wait_for "EXITED" || fail "Alt-X did not end the demo at $size"
  grep -q "dialog 10 hex=10" "$out" || fail "dialog data wrong: $(cat "$out")"
  tmux kill-server
done
# Ctrl-C: the program ends by the signal and the terminal is usable afterwards.
sock="$session-ctrlc"
tmux new -d -s "$session" -x 80 -y 25 \
  "bash -c 'trap \"\" INT; TERM=xterm-256color \"$demo\"; echo EXITED \$?; stty -a | grep -q \" echo \" && echo ECHO-ON; sleep 5'"
wait_for "Alt-X Exit" || fail "no start for Ctrl-C run"
tmux send-keys -t "$session" C-c
wait_for "EXITED" || fail "Ctrl-C did not end the demo"
tmux capture-pane -p -t "$session" | grep -q "ECHO-ON" || fail "terminal left without echo"
tmux capture-pane -p -t "$session" | grep -q "░" && fail "screen not restored"
echo ok
