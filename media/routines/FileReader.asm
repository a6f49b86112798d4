; File reader for the 1541 (also the 1570, and a 1571 in its 1541 mode), loaded at $04D8
; with the file's first track and sector patched into `first`, and started with "U4" (the
; user vector that leads to $0503). It sends every block of the file's chain to the PC as
; the raw bytes under the head, undecoded, and returns to the DOS once the chain is done.
; It relies on the hardware registers, the job queue (an execute job for slot 2, whose
; buffer is this routine's $0500, brings the motor up and the head onto each track) and
; the job exit at $F969; nothing else of the drive's ROM.
;
; Protocol (the PC always leads; after the start handshake the drive only talks):
;   the start handshake: the PC pulls ATN, the drive pulls CLK, the PC releases ATN, the
;   drive releases CLK;
;   then every byte goes out two bits per handshake, the higher pair first: the PC pulls
;   ATN, the drive puts the first bit of a pair on DATA (pulled = 1) and pulls CLK in one
;   write; the PC releases ATN, the drive puts the second bit on DATA and releases CLK.
;   While ATN is pulled the drive sets its ATN acknowledge so that DATA carries the bit.
; What the drive sends: one 336-byte record per block of the file:
;   256 GCR bytes (the data block's first 256), the sector number from the header, the 10
;   GCR bytes of the header in reverse order, the data block's other 69 GCR bytes.
;   On each track the blocks of the file go out in the order they pass the head; the
;   tracks follow the chain. After the block whose link has track 0 the drive returns to
;   its DOS. A record whose sector number is $F0 or more reports a failure, after which
;   the drive returns to its DOS as well:
;     $F0 a wanted sector's header or data block never came
;     $F1 no sync mark on the track
;     $F2 the chain meets one of its own blocks again (a loop)
;     $F3 a link points off the disk (track 1-40, the track's sectors)
;     $F4 a link could not be decoded (an invalid GCR code)
;
; Memory: code and tables $04D8-$07FF; the record $0300-$044F; per-track tables and the
; saved zero page $0450-$049C; a bit per block of tracks 1-40 at $0188-$01FF (above the
; stack, which stays below $0146); job slot 2 ($02, $0A); zero page $86-$93, saved at the
; start and put back on leaving. Every buffer of the DOS is overwritten: the PC sends "I"
; afterwards.

via1    = $1800
bus     = via1
via2    = $1c00
gcrport = via2+1
jobexit = $f969

job     = $02           ; job slot 2: its code, and its track in $0a
jobtrk  = $0a

rec     = $0300         ; the record as it goes out
recsec  = rec+256
rechdr  = rec+257       ; the header's 10 GCR bytes, last first
rectail = rec+267       ; GCR bytes 256-324 of the data block
reclen  = 336

linkt   = $0450         ; per sector of the track in hand: link track,
links   = linkt+21      ; link sector,
state   = links+21      ; and what is known of it:
known   = $01           ;   its link was read (and, without `wanted`, nothing more to do)
wanted  = $02           ;   it belongs to the file and is still to be sent
visited = $0188         ; 3 bytes per track, a bit per sector
savezp  = state+21      ; the DOS's zero page while we run

zp      = $86           ; our zero page: zp .. zp+zplen-1, saved and put back
sbyte   = zp            ; a byte on its way over the bus
trk     = zp+1          ; the track in hand
sect    = zp+2          ; the sector the chain enters it at
nsec    = zp+3          ; sectors on the track in hand
done    = zp+4          ; nonzero: a failure was sent
nwant   = zp+5          ; sectors of the file on this track found,
nsent   = zp+6          ; and sent
misses  = zp+7          ; syncs met since the last progress
nosync  = zp+8          ; sync searches that timed out on this track
h5      = zp+9          ; the two 5-bit codes of a byte being decoded
l5      = zp+10
tmp     = zp+11
ntrk    = zp+12         ; where the chain goes on (track 0: it ended, or failed)
nsect   = zp+13
was     = zp+14         ; what was known of the block just read
zplen   = 15

        * = $04d8

first   .byte 1, 0      ; the file's first track and sector (patched by the PC)
; GCR code -> nibble, $ff for the 16 codes that are not used
gcrtab  .byte $ff,$ff,$ff,$ff,$ff,$ff,$ff,$ff,$ff,$08,$00,$01,$ff,$0c,$04,$05
        .byte $ff,$ff,$02,$03,$ff,$0f,$06,$07,$ff,$09,$0a,$0b,$ff,$0d,$0e,$ff
zfirst  .byte 1, 18, 25, 31     ; the first track of each speed zone

        .cerror * > $0500, "the job entry must stay at $0500"
        * = $0500
        jmp track       ; the execute job of slot 2 starts here
        .cerror * != $0503, "U4 must land on the entry"

; ---- main: runs in the DOS's main loop, started by "U4"
entry   sei
        ldx #zplen-1
-       lda zp,x
        sta savezp,x
        dex
        bpl -
        lda #0          ; release CLK and DATA, no ATN acknowledge
        sta via1
        sta done
        ldx #119
-       sta visited,x
        dex
        bpl -
        lda via2
        ora #$08        ; activity LED on
        sta via2
        lda first
        sta ntrk
        ldx first+1
        stx nsect
-       bit bus         ; the start handshake
        bpl -
        ldy #$08
        sty bus
-       bit bus
        bmi -
        ldy #0
        sty bus
        jsr valid       ; a file must start somewhere on the disk
        bcs leave
next    lda ntrk
        beq leave
        sta trk
        sta jobtrk
        lda nsect
        sta sect
        lda #$e0        ; execute $0500 once the head is on the track
        sta job
        cli
-       lda job
        bmi -
        sei
        bpl next        ; (always)
leave   lda via2
        and #$f7        ; LED off
        sta via2
        ldx #zplen-1
-       lda savezp,x
        sta zp,x
        dex
        bpl -
        lda #0
        sta via1
        sta $7c         ; no ATN is pending for the DOS
        cli
        rts

; ---- the execute job: the head is on track `trk`; sends the file's blocks on it
track   lda trk
        jsr zone
        lda zsecs,y
        sta nsec
        lda via2
        and #$9f
        ora zdens,y
        sta via2
        lda #0
        sta nwant
        sta nsent
        sta misses
        sta nosync
        sta ntrk
        ldx #20
-       sta state,x
        dex
        bpl -
        ldx sect        ; the sector the chain enters at is wanted
        jsr want
        bcs tdone
scan    lda nsent
        cmp nwant
        beq tdone       ; every block of the file on this track is out
        inc misses
        lda misses
        cmp #100        ; more than two turns of the disk without progress
        bcc +
        lda #$f0
        jsr fail
        bcs tdone
+       jsr header
        bcs tdone       ; no sync: failed
        bne scan        ; not a header on this track
        lda state,x
        cmp #known
        beq scan        ; nothing to learn from this block
        sta was
        jsr block
        bcs sbad
        lda #0
        sta misses
        lda state,x
        and #wanted
        beq scan        ; only its link was wanted
        stx recsec
        jsr send
        ldx recsec
        inc nsent
        lda #known
        sta state,x
        lda was
        lsr             ; known before: the chain went on from it when it became wanted
        bcs scan
        jsr follow
        bcc scan
        bcs tdone
sbad    lda done        ; the block did not come, or its link was unreadable
        beq scan
tdone   lda #1
        jmp jobexit

; X = sector whose link is known: the file's chain goes on from it. Claims the sectors of
; this track the chain runs through while their links are known; at the chain's end or
; where it leaves the track, notes that in ntrk/nsect. C set: failed.
follow  lda linkt,x
        beq fend
        cmp trk
        bne fleave
        lda links,x
        tax
        jsr want
        bcs +
        lda state,x
        cmp #wanted|known
        beq follow      ; known already: the chain goes on from it
+       rts             ; (C clear: only wanted)
fend    sta ntrk        ; the chain ends on this track
        clc
        rts
fleave  pha
        lda links,x
        tax
        pla
        jsr valid
        bcs +
        sta ntrk
        stx nsect
+       rts

; X = sector of this track that belongs to the file: marks it wanted and visited. C set:
; failed (off the track, or a loop).
want    cpx nsec
        bcs woff
        lda trk
        jsr visit
        bcs wloop
        lda state,x
        ora #wanted
        sta state,x
        inc nwant
        rts             ; (C clear from visit)
woff    lda #$f3
        .byte $2c       ; (skips the next load)
wloop   lda #$f2
        bne fail

; A = track, X = sector: is the block on the disk? C set: no (failure sent); A is kept.
valid   cmp #1
        bcc vbad
        cmp #41
        bcs vbad
        pha
        jsr zone
        txa
        cmp zsecs,y
        pla
        bcc vok
vbad    lda #$f3
        ; fall through

; Sends a failure record with code A and ends the chain; C set.
fail    sta recsec
        jsr send
        inc done
        lda #0
        sta ntrk
        sec
vok     rts

; A = track, X = sector (kept): sets the block's visited bit; C set when it was set before.
visit   stx tmp
        sec
        sbc #1
        sta h5
        asl
        adc h5          ; (track - 1) * 3
        sta h5
        txa
        lsr
        lsr
        lsr
        clc
        adc h5
        tay
        txa
        and #7
        tax
        lda bits,x
        ldx tmp
        sta l5
        and visited,y
        bne +
        lda visited,y
        ora l5
        sta visited,y
        rts             ; (C clear from the sums)
+       sec
        rts

; A = track (1-40): Y = its speed zone, the index into zsecs and zdens.
zone    ldy #3
-       cmp zfirst,y
        bcs +
        dey
        bne -
+       rts

; ---- the disk
; Waits for a sync mark and reads the first byte after it into A. C set: none came in
; time (about 20 ms).
sync    ldx #0
        ldy #8
-       bit via2
        bpl +
        dex
        bne -
        dey
        bne -
        sec
        rts
+       lda gcrport     ; clears the latch
        clv
        ldx #0
-       bvs +
        dex
        bne -
        sec             ; a sync that never ends
        rts
+       clv
        lda gcrport
        clc
        rts

; Finds the next header on the track and keeps its GCR bytes in the record. C set: no
; sync (failure sent). Otherwise Z set when it is a header with a sector of this track,
; its number in X.
header  jsr sync
        bcc +
        inc nosync
        lda nosync
        cmp #8
        bcc header
        lda #$f1
        bne fail
+       cmp #$52        ; the block ID $08 begins $52, $4x
        bne hnot
        sta rechdr+9
        ldx #8
-       bvc -
        clv
        lda gcrport
        sta rechdr,x
        dex
        bpl -
        lda rechdr+8
        and #$c0
        cmp #$40
        bne hnot
        lda rechdr+7    ; the sector: bits 20-29 of the GCR bytes
        ldy rechdr+6
        jsr mid
        bcs hnot
        tax
        cpx nsec
        bcs hnot
        lda #0          ; Z set, C clear
        rts
hnot    lda #1          ; Z clear
        clc
        rts

; The data block after the header just read, into the record, and its link into the
; sector's tables (X = sector, kept). C set: it did not come, or its link is unreadable
; (a failure is sent when the block belongs to the file).
block   stx tmp
        jsr sync
        bcs bnot
        cmp #$55
        bne bnot
        sta rec
        ldy #1
-       bvc -
        clv
        lda gcrport
        sta rec,y
        iny
        bne -
-       bvc -
        clv
        lda gcrport
        sta rectail,y
        iny
        cpy #69
        bne -
        lda rec+1       ; the link track: bits 10-19
        lsr
        and #$1f
        sta h5
        lda rec+2
        ror
        lsr
        lsr
        lsr
        sta l5
        jsr decode
        bcs lbad
        ldx tmp
        sta linkt,x
        lda rec+2       ; the link sector: bits 20-29
        ldy rec+3
        jsr mid
        bcs lbad
        ldx tmp
        sta links,x
        lda state,x
        ora #known
        sta state,x
        rts             ; (C clear from mid)
lbad    ldx tmp
        lda state,x
        and #wanted
        beq bnot
        lda #$f4
        jmp fail
bnot    ldx tmp
        sec
        rts

; A, Y = GCR bytes 2 and 3 of a group: A = the byte their bits 4-13 encode (bits 20-29 of
; the group). C set: a code is not used.
mid     and #$0f
        sta h5
        tya
        lsr
        lsr
        and #$1f
        sta l5
        tya
        asl
        rol h5
        ; fall through

; h5, l5 = two GCR codes: A = the byte. C set: a code is not used.
decode  ldy h5
        lda gcrtab,y
        bmi +
        asl
        asl
        asl
        asl
        sta h5
        ldy l5
        lda gcrtab,y
        bmi +
        ora h5
        rts             ; (C clear: the nibble shifted out zeros)
+       sec
        rts

; ---- the bus: the record, two bits per handshake
send    ldy #0
-       lda rec,y
        jsr send2
        iny
        bne -
-       lda rec+256,y
        jsr send2
        iny
        cpy #reclen-256
        bne -
        rts

send2   sta sbyte
        ldx #4
s2next  lda #$18        ; CLK pulled, ATN acknowledged so that DATA is ours
        asl sbyte
        bcc +
        ora #$02
+
-       bit bus         ; wait for ATN
        bpl -
        sta bus
        lda #0
        asl sbyte
        bcc +
        lda #$02
+
-       bit bus         ; wait for ATN released
        bmi -
        sta bus
        dex
        bne s2next
        rts

bits    .byte 1, 2, 4, 8, 16, 32, 64, 128
zsecs   .byte 21, 19, 18, 17    ; the zone's sectors
zdens   .byte $60, $40, $20, $00 ; and its bit rate for VIA2
        .cerror * > $0800, "the routine must end below $0800"
