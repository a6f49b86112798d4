; The drive's side of receiving over the fast routines' bit protocol (see BusBits.asm):
; `bus` is the port of the serial lines, `sbyte` a byte of zero page; uses A and X.

; One bit from the PC into C.
getbit  lda bus         ; wait for ATN
        bpl getbit
        lda #$08        ; answer with CLK
        sta bus
-       lda bus         ; ATN released: the bit is on DATA
        bmi -
        lsr
        lda #0
        sta bus
        rts

getbyte ldx #8
-       jsr getbit
        rol sbyte
        dex
        bne -
        lda sbyte
        rts
