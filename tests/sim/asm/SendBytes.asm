; Sends the bytes at `msg` to the PC on the bus lines with a handshake of its own: for every
; byte it waits until the PC releases DATA, then clocks out eight bits, least significant
; first (CLK pulled: set-up, DATA pulled for a zero; CLK released: bit valid), and waits for
; the PC to pull DATA as its acknowledge. Then it lets go of the bus and returns to the DOS.
cur     = $40

        * = $0500
start   sei
        ldy #0
byte    lda $1800       ; wait until the PC is ready: DATA released
        and #$01
        bne byte
        lda msg,y
        sta cur
        ldx #8
nextbit lda #$08        ; CLK pulled
        lsr cur
        bcs +
        ora #$02        ; DATA pulled: a zero
+       sta $1800
        jsr delay
        and #$f7        ; CLK released: the bit is valid
        sta $1800
        jsr delay
        lda #$08
        sta $1800
        dex
        bne nextbit
ack     lda $1800       ; the PC takes the byte: DATA pulled
        and #$01
        beq ack
        iny
        cpy #len
        bne byte
        lda #0
        sta $1800
        cli
        rts

delay   nop             ; about 40 microseconds
        nop
        nop
        nop
        nop
        nop
        nop
        nop
        nop
        nop
        nop
        nop
        nop
        rts

msg     .text "HELLO PC"
len     = * - msg
