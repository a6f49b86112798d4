#!/usr/bin/env bash
# The console phase of the real binary in a temporary program folder (KELPTON_HOME): each case
# gives the text printed (one or more whole lines, in order) and the exit code.
set -u
# The simulated bus as it comes: one 1541 at unit 8 on the program folder's disk, X1541 cable.
unset KELPTON_BUS KELPTON_DRIVES KELPTON_SIM_CABLE WINDIR
bin="$1"; data="$2"
home=$(mktemp -d); trap 'rm -rf "$home"' EXIT
fail=0
setup() { rm -rf "$home"/*; cp "$data"/{kelpton.res,kelpton.hlp,kelpton.cmd,charset.c64} "$home"/; }
check() {  # name, expected exit code, expected text, command...
  local name="$1" code="$2" want="$3"; shift 3
  out=$(KELPTON_HOME="$home" "$@" </dev/null 2>&1); rc=$?
  if [ "$rc" != "$code" ] || [[ "$out" != *"$want"* ]]; then
    echo "FAIL $name: exit $rc (want $code), output:"; echo "$out"; fail=1
  fi
}
for opt in "?" "-?" "/?" "-h" "H" "/h"; do setup; check "usage $opt" 0 "kelpton [option]" "$bin" "$opt"; done
setup; check "unknown" 2 "option -x unknown" "$bin" -x
setup; check "two hyphens" 2 "option --LPT1 unknown" "$bin" --LPT1
setup; rm "$home"/kelpton.res; check "no resources" 0 "no resourcefile found" "$bin" none
setup; rm "$home"/charset.c64; check "no charset" 0 "CHARSET.C64 not found" "$bin" none
setup; rm "$home"/kelpton.cmd; echo "ABOUT,F9,F9" >"$home"/kelpton.key
check "no command table" 0 "file KELPTON.CMD missing" "$bin" none
setup; head -c 40 "$data"/kelpton.cmd >"$home"/kelpton.cmd
check "corrupt table" 0 "file KELPTON.CMD corrupt. Please install new." "$bin" none
keyerr() {  # name, key file text, expected message
  setup; printf '%b' "$2" >"$home"/kelpton.key; check "$1" 0 "$3" "$bin" none
}
keyerr "missing comma" '# c\nabc\nABOUT F9 hint\n' 'missing "," in kelpton.key: line 3'
keyerr "unknown command" 'NOSUCHCMD,F9,x\n' 'unknown command (NOSUCHCMD) in kelpton.key: line 1'
keyerr "unknown key" '#\nABOUT,NOKEY,x\n' 'unknown keycode (NOKEY) in kelpton.key: line 2'
keyerr "no description" 'ABOUT,F9,\n' 'missing description in kelpton.key: line 1'
# The drive search with no configuration file: one line per port and cable tried, with the
# units tried on it (the search stops at the first drive found). Without the character set the program stops right after the search,
# before the full screen.
search() {  # name, expected lines, command...
  local name="$1" want="$2"; shift 2
  setup; rm "$home"/charset.c64
  check "$name" 0 "$want"$'\nCHARSET.C64 not found' "$@"
}
search "search finds drive 8" $'configuration\nLPT 1: X1541 8 ' "$bin"
search "search with the other cable" $'configuration\nLPT 1: X1541 8 9 10 11 \nLPT 1: Orvelix 8 ' \
  env KELPTON_SIM_CABLE=orvelix "$bin"
# LPT2 has no address: both cables there, first with the timer routines, then with the
# delay-loop routines, and no other port.
search "search on LPT2 finds none" \
  $'configuration\nLPT 2: X1541 \nLPT 2: Orvelix \nLPT 2: X1541 \nLPT 2: Orvelix ' "$bin" LPT2
exit $fail
