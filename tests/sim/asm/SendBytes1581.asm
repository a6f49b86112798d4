; SendBytes on a 1581: the bus lines are on the CIA's port B.
port    := $4001
        .include "SendBytes.asm"
