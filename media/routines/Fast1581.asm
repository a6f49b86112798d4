; Block transfer routine for the 1581, loaded at $0500 and started with the DOS command "UC"
; (which runs $0500). It reaches the disk through the drive's job queue only (buffer 0 at
; $0300: job code at $02, track and sector at $0B/$0C) and drives the bus lines through the
; CIA's port B itself; nothing else of the drive's ROM is used.
;
; Protocol: the one of the 1541 routine (media/routines/Fast1541.asm): one handshake per
; bit, most significant bit first, the PC pulling ATN to start every bit and the drive
; answering with CLK; a bit from the PC is on DATA when ATN is released, a bit to the PC is
; on DATA when the drive releases CLK. Commands:
;   1, sector, track            -> 256 data bytes, then the job result (0 = good)
;   2, sector, track, 256 bytes -> the job result (0 = written)
;   0                           -> the drive returns to its DOS
; The 1581 keeps whole tracks in its own cache, so a read needs no read-ahead of ours.
;
; Memory: code $0500-$05FF; buffer 0 ($0300) and job slot 0; zero page $86-$89, saved at
; the start and put back on leaving.

cia     = $4000
bus     = cia+1        ; port B: DATA in 0, DATA out 1, CLK in 2, CLK out 3, ATN ack 4, ATN in 7

zp      = $86
cmd     = zp
sect    = zp+1
trk     = zp+2
sbyte   = zp+3
zplen   = 4

        * = $0500

entry   sei
        ldx #zplen-1
-       lda zp,x
        sta savezp,x
        dex
        bpl -
        lda bus
        sta savebus
        lda #0          ; release CLK and DATA, no ATN acknowledge
        sta bus
        lda cia
        ora #$40        ; activity LED on
        sta cia
        jsr getbit      ; the start handshake
main    jsr getbyte
        sta cmd
        beq leave
        jsr getbyte
        sta sect
        jsr getbyte
        sta trk
        lda cmd
        cmp #2
        beq write
        lda #$80        ; read into buffer 0
        jsr job
        ldy #0
-       lda $0300,y
        jsr sendbyte
        iny
        bne -
        lda $02
        jsr sendbyte
        jmp main

write   ldy #0
-       jsr getbyte
        sta $0300,y
        iny
        bne -
        lda #$90
        jsr job
        jsr sendbyte
        jmp main

leave   lda cia
        and #$bf        ; LED off
        sta cia
        lda savebus
        sta bus
        ldx #zplen-1
-       lda savezp,x
        sta zp,x
        dex
        bpl -
        cli
        rts

; Hands job A for sector `sect` of track `trk` to the controller and waits for its result.
job     ldx trk
        stx $0b
        ldx sect
        stx $0c
        sta $02
        cli
-       lda $02
        bmi -
        sei
        rts

        .include "BusBits.asm"

savebus .byte 0
savezp  .fill zplen
