; Track reader for the 1541 (also the 1570 and a 1571 in its 1541 mode), loaded at $0500
; and started with M-E at `entry`. It reads the disk's raw GCR bytes itself and leaves all
; decoding to the PC. Of the drive's ROM it uses only the job queue (one execute job that
; brings the motor up and the head onto track 18) and the job exit at $F969; the head it
; steps itself through VIA2, without the DOS's settle delays, and the bus lines it drives
; through VIA1.
;
; Bus protocol (the PC always leads by pulling or releasing ATN):
;   PC to drive, one handshake per bit, most significant bit first: the PC pulls ATN, the
;   drive pulls CLK, the PC releases ATN and puts the bit on DATA (pulled = 1) in one write,
;   the drive reads DATA and releases CLK. The start handshake is one such exchange.
;   Drive to PC, two bits per handshake, most significant pair first: the PC pulls ATN; the
;   drive pulls CLK with the higher bit on DATA (the ATN acknowledge set, so that the gate
;   does not pull DATA for it); the PC releases ATN; the drive releases CLK with the lower
;   bit on DATA.
; Requests:
;   track, wanted, skipped, skipped sector numbers (block request): one 336-byte record per
;     wanted sector, in the order the sectors pass the head: the first 256 GCR bytes of the
;     data block, the sector number, the 10 GCR bytes of the header last byte first, the
;     other 69 GCR bytes of the data block. When no further wanted sector can be found the
;     sector number is $F3 (a turn of the disk passed without a sync somewhere: a sync is
;     missing) or $F2 (headers passed, none of them wanted), and the request ends there.
;   track, sectors, $F0 (link request): the first two data bytes of every sector (link
;     track, link sector), last sector first; $FF, $FF for a sector that was not found.
;   0: the drive returns to its DOS.
; A sector counts as found when a header with block ID $08, the track asked for and a
; sector number of the track follows a sync; its data block is the one behind the next
; sync (a missing one is sent with block ID 0, which the PC reports as such).
;
; Memory: code $0500-$07FF (the DOS reads its BAM again with "I" afterwards); the record
; being sent at $0300-$044F as the PC receives it (the data block's first 256 GCR bytes,
; the sector, the header last byte first, the other 69 GCR bytes), the wanted sectors at
; $0450, the link bytes as they are sent at $0470, tables built at the start at $04A0-$04FF;
; job slot 2 with its header ($02, $0A/$0B); zero page $24-$2E, where the controller keeps
; what it needs only while it searches a header. The DOS's head position ($22) is set to where the head was left.

via1    = $1800
bus     = via1
via2    = $1c00
jobexit = $f969

record  = $0300        ; the record as it is sent, 336 bytes:
found   = $0400        ;   the sector found (or the failure code)
hd      = $040a        ;   header GCR byte k at hd-k
tail    = $040b        ;   the data block's last 69 GCR bytes
want    = $0450        ; per sector: nonzero while wanted
linkbuf = $0470        ; the link bytes in the order they are sent
pair0   = $04a0        ; bus value for the first half of a nibble's first pair
pair3   = $04b0        ; and for the last half of its second pair
gcrlo   = $04c0        ; a 5-bit GCR code to its nibble, $FF when invalid

zp      = $24          ; the controller's scratch for header searches: free in a job
trk     = zp           ; the track asked for
nsec    = zp+1         ; its sectors
left    = zp+2         ; wanted sectors not yet found
sbyte   = zp+3         ; a byte on its way from the PC
misses  = zp+4         ; syncs since the last wanted sector
tmo     = zp+5         ; sync waits that ran out since then
cur     = zp+6         ; the track the head is on
links   = zp+7         ; $80 while serving a link request
tmp     = zp+8
ptr     = zp+9         ; what is being sent (16 bits)
zplen   = 11

        * = $0500

job     jmp serve       ; the execute job starts at the buffer's first byte

; M-E: an execute job for buffer 2 ($0500) on track 18 runs the routine once the motor
; turns and the head is there; the DOS gets the drive back when the job has ended.
entry   lda #18
        sta $0a
        lda #$e0
        sta $02
        cli
-       lda $02
        bmi -
        lda #0          ; our ATN edges were no command for the DOS
        sta $7c
        rts

; The GCR codes of the nibbles 0-15.
gcr     .byte $0a, $0b, $12, $13, $0e, $0f, $16, $17, $09, $19, $1a, $1b, $0d, $1d, $1e, $15

serve   ldx #31         ; the tables
        lda #$ff
-       sta gcrlo,x
        dex
        bpl -
        ldx #15
-       txa             ; pair0: bit 3 of the nibble on DATA (bit 1), CLK, ATN acknowledge
        lsr
        lsr
        ora #$18
        sta pair0,x
        txa             ; pair3: bit 0 on DATA
        asl
        and #$02
        sta pair3,x
        ldy gcr,x
        txa
        sta gcrlo,y
        dex
        bpl -
        lda #0          ; release CLK and DATA, no ATN acknowledge
        sta via1
        sta via2+3      ; the data port reads
        lda #$ee        ; byte ready on the SO pin, read mode
        sta via2+12
        lda $22
        sta cur
        jsr getbit      ; the start handshake
main    jsr getbyte
        bne +
        lda #0          ; the bus lines released
        sta via1
        lda cur
        sta $22
        lda #1
        jmp jobexit
+       sta trk
        jsr getbyte
        sta left
        ldx #2*21-1     ; every sector wanted so far, no link bytes
        lda #$ff
-       sta want,x
        sta linkbuf,x
        dex
        bpl -
        jsr getbyte
        sta tmp
        cmp #$f0
        bne skipped
        lda #$80        ; link request: `left` is the track's sector count
        sta links
        bmi request
skipped lsr links
        ldy tmp         ; block request: the skipped sectors
        beq request
-       jsr getbyte
        cmp #21
        bcs +
        tax
        lda #0
        sta want,x
+       dey
        bne -
request jsr settrack
        bit links
        bpl next
        lda left        ; the PC's count of sectors stands
        cmp #22
        bcc +
        lda #21
+       sta left
        sta nsec
next    lda left
        beq done
        jsr find
        bcs failed
        jsr readdata
        jsr deliver
        dec left
        jmp next
failed  sta found
        bit links
        bmi done
        jsr sendrec
        jmp main
done    bit links
        bpl +
        lda nsec        ; the link bytes: two for each sector
        asl
        beq +
        tax
        adc #<linkbuf   ; (C clear) the page before, from 256 - 2 * sectors on
        sta ptr
        lda #>(linkbuf-256)
        sta ptr+1
        txa
        eor #$ff
        tay
        iny
        jsr sendbuf
+       jmp main

; The sector just read goes to the PC, or, for a link request, its data block's bytes 1
; and 2 go where the send order puts them (last sector first).
deliver bit links
        bmi +
        jmp sendrec
+       lda record+1  ; GCR bits 10-19: byte 1
        lsr
        and #$1f
        tay
        lda record+1
        and #$01
        asl
        asl
        asl
        asl
        sta tmp
        lda record+2
        lsr
        lsr
        lsr
        lsr
        ora tmp
        jsr decode
        pha
        lda record+2    ; GCR bits 20-29: byte 2
        sta hd-2
        lda record+3
        sta hd-3
        jsr decode2
        tay
        lda nsec        ; at 2 * (sectors - 1 - sector)
        sec
        sbc found
        asl
        tax
        tya
        sta linkbuf-1,x
        pla
        sta linkbuf-2,x
        rts

; The byte whose codes are Y (high nibble) and A (low nibble) into A; $F0 or more when a
; code is invalid.
decode  tax
        lda gcrlo,y
        asl
        asl
        asl
        asl
        ora gcrlo,x
        rts

; The binary byte in GCR bits 20-29 of the header (its sector) into A.
decode2 lda hd-3
        asl             ; C = the code's last bit
        lda hd-2
        and #$0f
        rol
        tay
        lda hd-3
        lsr
        lsr
        and #$1f
        jmp decode

; ---- the head
; Steps to `trk`, sets the bit rate of its zone and its sectors into `nsec`.
settrack lda cur
        cmp trk
        beq zone
        bcc +
        dec cur
        ldx #3          ; outwards: phase - 1
        bne ++
+       inc cur
        ldx #1          ; inwards: phase + 1
+       jsr halfstep
        jsr halfstep
        jmp settrack
zone    ldx #0
-       cmp zonenext,x
        bcc +
        inx
        bne -
+       lda zonesec,x
        sta nsec
        lda via2
        and #$9f
        ora zonebits,x
        sta via2
        rts
zonenext .byte 18, 25, 31, 255
zonesec .byte 21, 19, 18, 17
zonebits .byte $60, $40, $20, $00

; One half-track in the direction X (1 in, 3 out), and the time the stepper needs.
halfstep stx tmp
        lda via2
        clc
        adc tmp
        eor via2        ; the new phase into bits 0-1, the rest as it is
        and #$03
        eor via2
        sta via2
        ldy #0          ; about 3 ms
-       pha
        pla
        dey
        bne -
        rts

; ---- the disk
; Waits for a sync (about 14 ms at most); C set when none came.
sync    ldx #0
        ldy #5
-       bit via2
        bpl synced
        dex
        bne -
        dey
        bne -
        sec
        rts
synced  lda via2+1
        clv
        clc
        rts

; Finds the header of a wanted sector, notes it as no longer wanted: `found` = the sector,
; C clear; or C set with A = $F3 or $F2 when about two turns passed without one.
find    lda #0
        sta misses
        sta tmo
fnext   jsr sync
        bcc +
        inc tmo
        lda tmo
        cmp #16
        bcc fnext
        lda #$f3
        rts
+       ldy #9
-       bvc -
        clv
        lda via2+1
        sta hd-9,y
        dey
        bpl -
        lda hd          ; block ID $08: GCR $52 and then bits 01
        cmp #$52
        bne miss
        lda hd-1
        and #$c0
        cmp #$40
        bne miss
        jsr decode2     ; the sector
        cmp nsec
        bcs miss
        tax
        lda want,x
        beq miss
        stx found
        lda #0
        sta want,x
        clc
        rts
miss    inc misses
        lda misses      ; two syncs a sector: two turns or more
        cmp #84
        bcc fnext
        lda #$f2
        ldx tmo
        beq +
        lda #$f3
+       sec
        rts

; The data block behind the header just read: 325 GCR bytes into the record.
readdata jsr sync
        bcs absent
        ldy #0
-       bvc -
        clv
        lda via2+1
        sta record,y
        iny
        bne -
-       bvc -
        clv
        lda via2+1
        sta tail,y
        iny
        cpy #69
        bne -
        rts
absent  lda #$52        ; block ID 0: the PC finds no data block
        sta record
        rts

; ---- the bus
; The four handshakes of the nibble in X, two bits each (see sendbuf).
halves  .macro
        lda pair0,x
-       bit bus
        bpl -
        sta bus
        txa             ; bit 2 on DATA, CLK and the acknowledge released
        lsr
-       bit bus
        bmi -
        sta bus
        txa             ; bit 1 on DATA with CLK and the acknowledge
        ora #$18
-       bit bus
        bpl -
        sta bus
        lda pair3,x
-       bit bus
        bmi -
        sta bus
        .endm

; The record of sector `found`: the data block's first 256 GCR bytes, then the 80 bytes
; from `found` on.
sendrec lda #<record
        sta ptr
        lda #>record
        sta ptr+1
        ldy #0
        jsr sendbuf
        lda #<(found+80-256)
        sta ptr
        lda #>(found+80-256)
        sta ptr+1
        ldy #256-80
; Sends the bytes from (ptr)+Y to the end of that page two bits per handshake, most
; significant pair first: for each pair the PC pulls ATN, the drive pulls CLK with the
; higher bit on DATA, the PC releases ATN, the drive releases CLK with the lower bit on
; DATA.
sendbuf lda (ptr),y
        tax
        and #$0f
        sta tmp
        txa
        lsr
        lsr
        lsr
        lsr
        tax
        #halves
        ldx tmp
        #halves
        iny
        bne sendbuf
        rts

        .include "BusGet.asm"

        .cerror * > $0800, "the routine does not fit below $0800"
