; Sends the bytes at `msg` to the PC on the bus lines with a handshake of its own: for every
; byte it waits until the PC releases DATA, then clocks out eight bits, least significant
; first (CLK pulled: set-up, DATA pulled for a zero; CLK released: bit valid), and waits for
; the PC to pull DATA as its acknowledge. Then it lets go of the bus and returns to the DOS.
cur     = $40
port    :?= $1800   ; the bus port: a 1541's VIA1 port B (a 1581's CIA port B is alike)

        * = $0500
start   sei
        ldy #0
byte    lda port       ; wait until the PC is ready: DATA released
        and #$01
        bne byte
        lda msg,y
        sta cur
        ldx #8
nextbit lda #$08        ; CLK pulled
        lsr cur
        bcs +
        ora #$02        ; DATA pulled: a zero
+       sta port
        jsr delay
        and #$f7        ; CLK released: the bit is valid
        sta port
        jsr delay
        lda #$08
        sta port
        dex
        bne nextbit
ack     lda port       ; the PC takes the byte: DATA pulled
        and #$01
        beq ack
        iny
        cpy #len
        bne byte
        lda #0
        sta port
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
