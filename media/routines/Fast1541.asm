; Block transfer routine for the 1541 (also the 1570 and the 1571), loaded at $0500 and
; started with M-E at `entry`. It reaches the disk through the drive's job queue only and
; uses nothing else of the drive's ROM; the bus lines it drives through VIA1 itself.
;
; Protocol (one handshake per bit, most significant bit first, the PC always leads):
;   every bit starts with the PC pulling ATN; the drive answers by pulling CLK; then
;   - PC to drive: the PC releases ATN and puts the bit on DATA (pulled = 1) in one write;
;     the drive reads DATA and releases CLK;
;   - drive to PC: the PC releases ATN; the drive puts the bit on DATA (pulled = 1) and
;     releases CLK in one write; the PC reads DATA once CLK is released.
;   The start handshake is one such exchange whose bit means nothing.
; Commands from the PC:
;   1, sector, track            -> 256 data bytes, then the job result (1 = good)
;   2, sector, track, 256 bytes -> the job result (1 = written)
;   0                           -> the drive returns to its DOS
; A read hands the controller two read jobs at once: the wanted sector (slot 1, buffer
; $0400) and the sector after it (slot 0, buffer $0300), which comes next under the head;
; a read of that sector is then answered from memory without waiting for the disk to turn
; once more. A write hands it one write job (slot 0, buffer $0300). The activity LED is on
; while the routine runs.
;
; Memory: code $0500-$05FF; buffers 0 and 1 ($0300, $0400); job slots 0 and 1 with their
; headers ($00/$01, $06-$09); zero page $86-$8D, saved at the start and put back on
; leaving. The DOS's copy of the BAM (buffer 4) is left alone, but the caller should make
; the DOS read it again ("I") after writing blocks.

via1    = $1800
bus     = via1
via2    = $1c00

zp      = $86          ; our zero page: zp .. zp+zplen-1, saved and put back
cmd     = zp           ; command, sector, track in hand
sect    = zp+1
trk     = zp+2
res     = zp+3         ; the result to answer with
sbyte   = zp+4         ; a byte on its way over the bus
next    = zp+5         ; sector read ahead into buffer 0 ($ff: none)
ntrk    = zp+6         ; and its track
nres    = zp+7         ; and its job result
zplen   = 8

        * = $0500

entry   sei
        ldx #zplen-1
-       lda zp,x
        sta savezp,x
        dex
        bpl -
        lda via1
        sta save1800
        lda #0          ; release CLK and DATA, no ATN acknowledge
        sta via1
        lda via2
        ora #$08        ; activity LED on
        sta via2
        lda #$ff
        sta next
        jsr getbit      ; the start handshake
main    jsr getcmd
        beq leave
        cmp #2
        bne +
        jmp write
+       jsr read
        jsr answer
        jmp main

leave   lda via2
        and #$f7        ; LED off
        sta via2
        lda save1800
        sta via1
        ldx #zplen-1
-       lda savezp,x
        sta zp,x
        dex
        bpl -
        lda #0
        sta $7c         ; no ATN is pending for the DOS
        cli
        rts

; ---- the disk through the job queue
; Reads sector `sect` of track `trk`; its data is then in the page `page` names.
read    lda next
        ldx #$ff
        stx next
        cmp sect
        bne +
        lda ntrk
        cmp trk
        bne +
        lda nres        ; read ahead: answer from buffer 0
        sta res
        lda #>$0300
        sta page
        rts
+       lda trk
        sta $08
        sta $06
        ldx sect
        stx $09
        inx
        stx $07
        jsr sectors
        cpx tmp         ; the sector after it is on the track: read it as well
        bcs +
        lda #$80
        sta $00
+       lda #$80        ; slot 1 is served before slot 0
        sta $01
        cli
-       lda $01
        ora $00
        bmi -
        sei
        lda $01
        sta res
        lda #>$0400
        sta page
        ldx $07
        cpx tmp
        bcs +
        stx next
        lda trk
        sta ntrk
        lda $00
        sta nres
+       rts

; The block received into buffer 0 goes to sector `sect` of track `trk`.
write   ldx #$ff
        stx next
        lda trk
        sta $06
        lda sect
        sta $07
        lda #$90
        sta $00
        cli
-       lda $00
        bmi -
        sei
        sta res
        jsr sendbyte
        jmp main

; Sectors on the track in hand into tmp (a 1571's second side counts as its first).
sectors lda trk
        cmp #36
        bcc +
        bit n1571
        bpl +
        sbc #35
+       ldy #21
        cmp #18
        bcc +
        ldy #19
        cmp #25
        bcc +
        ldy #18
        cmp #31
        bcc +
        ldy #17
+       sty tmp
        rts

; ---- the bus
; The answer to a read: the data, then the result.
answer  lda page
        sta sendpg+2
sendfrom = * + 1        ; the first byte sent: 256 minus the bytes the PC wants
        ldy #0
sendpg  lda $0300,y
        jsr sendbyte
        iny
        bne sendpg
        lda res

        .include "BusBits.asm"

; A command, its sector and track, and a write's 256 bytes (into buffer 0); A = the
; command, Z set for 0.
getcmd  jsr getbyte
        sta cmd
        beq +
        jsr getbyte
        sta sect
        jsr getbyte
        sta trk
        lda cmd
        cmp #2
        bne +
        lda #$ff        ; buffer 0 no longer holds the sector read ahead
        sta next
        ldy #0
-       jsr getbyte
        sta $0300,y
        iny
        bne -
+       lda cmd
        rts

n1571   .byte 0         ; $80: a 1571 in its double-sided mode (tracks 36-70 are side 2)
page    .byte 0
tmp     .byte 0
save1800 .byte 0
savezp  .fill zplen
