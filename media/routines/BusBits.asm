; The drive's side of the fast routines' bit protocol, shared by the 1541 and 1581 routines:
; `bus` is the port the serial lines are on (DATA in on bit 0, DATA out 1, CLK out 3, ATN
; acknowledge 4, ATN in 7, the inputs reading 1 for a pulled line), `sbyte` a byte of zero
; page for the bits in flight. Every bit starts with the PC pulling ATN and the drive
; answering with CLK; uses A and X.

; Sends A.
sendbyte sta sbyte
        ldx #8
sbwait  lda bus         ; wait for ATN
        bpl sbwait
        lda #$08        ; answer with CLK
        sta bus
        lda #0
        asl sbyte
        bcc sbrel
        lda #$02        ; DATA pulled: a 1
sbrel   bit bus         ; ATN released: the bit goes out as CLK is released
        bmi sbrel
        sta bus
        dex
        bne sbwait
        rts

        .include "BusGet.asm"
