; PostJob on a 1581: its first job slot is $02 (the header at $0B/$0C).
slot    := $02
        .include "PostJob.asm"
