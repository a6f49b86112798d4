; Streams the bytes coming off the disk to the PC for ever, with its own handshake (as in
; the board tests): wait for DATA released, eight bits with CLK as the strobe, then wait for
; the PC's acknowledge on DATA.
cur     = $40
        * = $0500
        sei
        lda $1c00
        ora #$04
        sta $1c00
byte    lda $1800
        and #$01
        bne byte
        lda $1c01
        sta cur
        ldx #8
nextbit lda #$08
        lsr cur
        bcs +
        ora #$02
+       sta $1800
        nop
        nop
        nop
        nop
        nop
        and #$f7
        sta $1800
        nop
        nop
        nop
        nop
        nop
        lda #$08
        sta $1800
        dex
        bne nextbit
ack     lda $1800
        and #$01
        beq ack
        jmp byte
