#!/usr/bin/env bash
# kelpton's panels in a real terminal (tmux, 80x25), as a new user works them: the drive panel
# on the simulated drive, the PC panel, marking by a right click, a file copied from the PC to
# the drive (the drive's listing refreshed, the source keeping its mark), a group key of
# kelpton.key unmarking the PC panel, the drive's file copied to memory, the panels laid out
# again when the terminal grows, and the copy found intact in the drive's disk image
# afterwards. Keys come from a kelpton.key of the test's own.
# Waits up to 30 s per screen; skips (77) without tmux.
set -u
bin="$1"; data="$2"; kelptool="$3"
command -v tmux >/dev/null || exit 77
session="kelptonpanels$$"
tmux() { command tmux -L "$session" "$@"; }  # a server of its own, never shared with other tests
home=$(mktemp -d)
trap 'tmux kill-server 2>/dev/null; rm -rf "$home"' EXIT
cp "$data"/{kelpton.res,kelpton.hlp,kelpton.cmd,charset.c64} "$home"/
cat >"$home/kelpton.key" <<'KEYS'
OPENDRIVE,CTRLF2,Ctrl-F2
OPENPC,CTRLF3,Ctrl-F3
OPENMEMORY,CTRLF4,Ctrl-F4
PC2DRIVE,F5,F5
DRIVE2MEMORY,CTRLF6,Ctrl-F6
UNMARKALL,ALTN,Alt-N
KEYS
head -c 3000 /dev/urandom >"$home/GAME.PRG"
fail() { echo "FAIL: $*"; tmux capture-pane -p -t "$session" 2>/dev/null; exit 1; }
screen() { tmux capture-pane -p -t "$session"; }
wait_for() {  # text, or with "-E" a pattern
  local how=-F
  if [ "$1" = -E ]; then how=-E; shift; fi
  for _ in $(seq 1 300); do
    screen | grep -q "$how" -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
# A mouse button pressed and released at a 0-based cell, in the terminal's X10 encoding.
click() {  # button (0 left, 2 right), column, row
  local b x y
  b=$(printf "\\$(printf %03o $((32 + $1)))"); x=$(printf "\\$(printf %03o $((33 + $2)))")
  y=$(printf "\\$(printf %03o $((33 + $3)))")
  tmux send-keys -t "$session" -l $'\e[M'"$b$x$y"
  tmux send-keys -t "$session" -l $'\e[M'"#$x$y"
}
row_of() { screen | grep -n -F -- "$1" | head -1 | cut -d: -f1; }  # 1-based, empty if absent

tmux new -d -s "$session" -x 80 -y 25 \
  "cd '$home' && KELPTON_HOME='$home' TERM=tmux-256color '$bin'; echo EXITED \$?; sleep 30"
wait_for "Alt-X Exit" || fail "no status line"
tmux send-keys -t "$session" C-F2
wait_for "664 blocks free." || fail "no drive panel on the empty simulated disk"
tmux send-keys -t "$session" C-F3
wait_for "GAME.PRG" || fail "no PC panel"
line=$(row_of "GAME.PRG")
click 2 10 $((line - 1))
wait_for " 1   12  GAME.PRG" || fail "right click did not mark the file"
tmux send-keys -t "$session" F5
wait_for "Copy GAME.PRG?" || fail "no copy question"
tmux send-keys -t "$session" Enter
wait_for "652 blocks free." || fail "drive listing not refreshed after the copy"
screen | grep -q "12  GAME.PRG *PRG" || fail "the copy is not listed on the drive"
screen | grep -q " 1   12  GAME.PRG *DOS" || fail "the source lost its mark"
# The unmark-all group bound to Alt-N reaches the PC panel.
tmux send-keys -t "$session" M-n
for _ in $(seq 1 300); do
  screen | grep -q " 1   12  GAME.PRG *DOS" || break
  sleep 0.1
done
screen | grep -q " 1   12  GAME.PRG *DOS" && fail "the group key did not unmark the PC panel"
screen | grep -q "12  GAME.PRG *DOS" || fail "the PC file vanished"

tmux send-keys -t "$session" C-F4
wait_for -E " Memory [─═]" || fail "no memory panel"  # its frame title, not the menu's word
line=$(row_of "GAME.PRG         PRG")
click 2 10 $((line - 1))
tmux send-keys -t "$session" C-F6
wait_for "Copy GAME.PRG?" || fail "no copy question for memory"
tmux send-keys -t "$session" Enter
for _ in $(seq 1 300); do
  [ "$(screen | grep -c "12  GAME.PRG *PRG")" -ge 2 ] && break
  sleep 0.1
done
[ "$(screen | grep -c "12  GAME.PRG *PRG")" -ge 2 ] || fail "the file did not reach memory"

tmux resize-window -t "$session" -x 100 -y 40
for _ in $(seq 1 300); do
  [ "$(screen | grep -n "Alt-X Exit" | cut -d: -f1)" = 40 ] && break
  sleep 0.1
done
# Three panels share the 38 rows between the menu and the status line.
bottoms=$(screen | cut -c1-40 | grep -a -n "┘\|╝" | cut -d: -f1 | tr '\n' ' ')
[ "$bottoms" = "14 27 39 " ] || fail "panels not laid out again for 40 rows: $bottoms"

tmux send-keys -t "$session" M-x
wait_for "still files in memory" || fail "no question about the files in memory"
tmux send-keys -t "$session" Enter
wait_for "EXITED" || fail "Alt-X did not end the program"
screen | grep -q "EXITED 0" || fail "exit code not 0"
"$kelptool" read "$home/drive8.d64" GAME.PRG "$home/back.prg" || fail "kelptool could not read the copy"
cmp -s "$home/GAME.PRG" "$home/back.prg" || fail "the copy on the drive differs from the PC file"
echo ok
