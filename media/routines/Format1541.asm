; Format routine for the 1541 (also a 1570, and a 1571 in its 1541 mode), loaded at $0400
; and started with M-E at $0400. Of the drive's ROM it relies on the job queue and the job
; exit at $F969 only; the disk it reaches through VIA2.
;
; Protocol with the PC:
;   The PC writes a 535-byte image to $0400: this routine (514 bytes), then $A0 bytes; the
;   text "NAME,ID" padded with $A0 to 21 characters at $05FC. Before that it patches the
;   three points whose addresses (high byte first) are the routine's last six bytes, which
;   the text then covers:
;     lasttrk+1  the last track to format (35 or 40);
;     back18+1   the half-tracks from the last track back to track 18 ((tracks - 18) * 2);
;     bump       $EA $EA on a 1570: the head first goes 82 half-tracks outwards, against
;                its stop (on a 1541 the branch there skips that).
;   The PC sends M-E $0400, then polls the command channel until the drive answers again
;   (it does not while the routine runs). With M-R it then reads the result, left in job
;   slot 1 ($01): 1 = every track written and read back as written, the head on track 18;
;   8 = the disk is write-protected, nothing was written; 3 = the disk does not turn under
;   the head; 7 = a track did not read back after 100 passes. $22 holds the track the
;   head is on. After a good format the PC has the DOS write the BAM and the empty
;   directory ("N:NAME" without an ID: the DOS keeps the ID the headers carry, which this
;   routine made the master ID in $12/$13).
;
; How: the part at $0400 takes the ID after the comma of the text and hands this buffer to
; the controller as an execute job on track 1 (the controller switches the motor on and
; brings the head there), then waits for the job's end. The job (the same entry, with $E0
; in its slot) writes each track in one turn: 256 bytes of $55 (where the end of the turn
; wraps round), then per sector a sync, the header, 9 gap bytes, a sync, the data block
; (256 zero bytes), a gap. Then it reads the track back: after each sync the header of
; sector 0 is looked for, then every data block and header must follow exactly as
; written. A track that does not is written again, up to 100 passes. The head moves by the
; stepper phases, one track inwards after each track, and at the end back to track 18.
;
; Memory: code $0400-$05FB, the text $05FC-$0610; buffer 0 ($0300) holds the headers of
; the track in GCR. Zero page $24-$2B, where the controller builds headers for its own
; read and write jobs, holds the variables. Besides those, only job slot 1 and its track
; ($01, $08), the master ID ($12/$13) and the head's track ($22) are written.

via2    = $1c00
port    = via2+1        ; the GCR byte port
ddra    = via2+3
acr     = via2+11
pcr     = via2+12
errr    = $f969         ; job exit: LDA #result / JMP errr
job1    = $01           ; this buffer's job slot: the result of the format
hdr1    = $08           ; and its track
id1     = $12           ; master disk ID, first and second character
id2     = $13
drvtrk  = $22           ; the track the head is on: where the format stopped
name    = $05fc

; The controller's header work area, which only its own read and write jobs use.
track   = $24           ; the track being formatted
sector  = $25
nsec    = $26           ; sectors on the track
gap     = $27           ; gap bytes after each data block
tries   = $28           ; syncs left to find sector 0's header
passes  = $29
dir     = $2a           ; +1 inwards, -1 outwards
count   = $2b

hdrtab  = $0300         ; 10 GCR bytes per sector header, 21 headers at most

        * = $0400

; ---- started with M-E, in the DOS's main loop; also the execute job of this buffer
entry   lda job1        ; $E0 while the controller runs this as a job
        bmi fmt
        ldx #$ff        ; the ID follows the comma
-       inx
        lda name,x
        cmp #','
        bne -
        lda name+1,x
        sta id1
        lda name+2,x
        sta id2
        lda #1
        sta hdr1
        sta track
        lda #$e0        ; execute once the head is on track 1
        sta job1
-       lda job1
        bmi -
        rts

; ---- the execute job: the motor runs, the head is on track 1
fmt
bump    bne nobump      ; (Z clear) a 1570 gets $EA $EA here
        lda #$ff
        ldx #82
        jsr step
nobump
nexttrk ldx #3          ; the zone: bit rate, sectors, gap
        lda track
-       cmp zone1st,x
        bcs +
        dex
        bne -
+       lda nsecs,x
        sta nsec
        lda gaps,x
        sta gap
        lda via2
        and #$9f
        ora zones,x
        sta via2
; The headers of the track in GCR: $08, checksum, sector, track, ID2, ID1, $0F, $0F.
        ldx #0
        stx sector
        lda #1
-       sta hdrtab,x    ; each byte starts with a marker bit that tells when it is full
        inx
        bne -
mkhdr   lda #8
        jsr put8
        lda sector
        eor track
        eor id1
        eor id2
        jsr put8
        lda sector
        jsr put8
        lda track
        jsr put8
        lda id2
        jsr put8
        lda id1
        jsr put8
        lda #$0f
        jsr put8
        lda #$0f
        jsr put8
        inc sector
        lda sector
        cmp nsec
        bne mkhdr
        lda #100
        sta passes
pass    jsr wtrack
        bcs failed
        jsr verify
        bcc verified
        dec passes
        bne pass
        lda #7          ; the track never read back as written
        bne failed
verified lda track
lasttrk cmp #35
        beq done
        inc track
        lda #1
        ldx #2
        jsr step
        jmp nexttrk
done
back18  ldx #34
        lda #$ff
        jsr step
        lda #18
        sta track
        lda #1
failed  ldx track
        stx drvtrk
        jmp errr

; X half-tracks in direction A (+1 inwards, -1 outwards), 8 ms each.
step    sta dir
-       lda via2
        and #3
        clc
        adc dir
        eor via2
        and #3
        eor via2
        sta via2
        lda #6
        sta count
        ldy #0
-       dey
        bne -
        dec count
        bne -
        dex
        bne --
        rts

; The byte A in GCR onto hdrtab,X (X moves on with each full byte).
put8    pha
        lsr a
        lsr a
        lsr a
        lsr a
        jsr put5
        pla
        and #$0f
put5    tay
        lda gcr,y
        ldy #5
-       asl a
        rol hdrtab,x
        bcc +
        inx
+       dey
        bne -
        rts

; ---- a pass over the track, writing it or reading it back. Each byte is stored in the
; port and compared with it: writing, the port gives back what was stored; reading, what
; came from the disk. Within a field each byte is handled as soon as the one before has
; passed the head (V set by byte ready); between fields a written byte may go twice, which
; only lengthens a sync or a gap. C set on return: the disk does not turn (A = 3), or the
; track is not as written.
wtrack  lda #$10
        bit via2        ; write protect sense, 0 = protected
        beq wprot
        clv             ; the disk must turn: a byte within half a second
        ldx #0
        ldy #0
-       bvs +
        dex
        bne -
        dey
        bne -
        lda #3
        .byte $2c       ; (BIT abs: skips the LDA)
wprot   lda #8
        sec
        rts
+       dec acr         ; $40: the port gives the pins, not the byte latched from the disk
        dec ddra        ; $FF: the port drives the head
        lda #$ce        ; CB2 low: write
        sta pcr
        lda #$55        ; 256 bytes where the turn closes
        jsr wrep
        beq xpass
verify  lda #90         ; syncs to pass before sector 0's header
        sta tries
xpass   ldx #0
        stx sector
xsect   jsr sync
        ldy #10
-       bvc *
        clv
        lda hdrtab,x
        sta port
        cmp port
        bne hmiss
        inx
        dey
        bne -
        lda #$55
        ldy #9
        jsr wrep
        jsr sync
        lda #64         ; the data block: ten bytes, then 63 times the first five
        sta count
        ldy #9
-       bvc *
        clv
        lda datgcr,y
        sta port
        cmp port
        bne xbad
        dey
        bpl -
        ldy #4
        dec count
        bne -
        lda #$55
        ldy gap
        jsr wrep
        inc sector
        lda sector
        cmp nsec
        bne xsect
        lda #$ee        ; read again
        sta pcr
        sty ddra        ; Y = 0
        lda #$41
        sta acr
        clc
        rts
hmiss   lda sector      ; only sector 0's header is looked for
        bne xbad
        dec tries
        beq xbad
        ldx #0
        beq xsect
xbad    sec
        rts
; A sync: written, or waited for when reading.
sync    lda ddra
        bpl wsync
        lda #$ff
        ldy #5
; Writing: A, Y times (0: 256); reading: Y bytes pass.
wrep    bvc *
        clv
        sta port
        dey
        bne wrep
        rts
wsync   bit via2
        bmi wsync
        lda port
        clv
        rts

; Nybbles 0-15 as GCR codes, shifted to the top five bits.
gcr     .byte $50, $58, $90, $98, $70, $78, $b0, $b8
        .byte $48, $c8, $d0, $d8, $68, $e8, $f0, $a8
; The data block of 256 zero bytes, last byte first: 64 times $00 $00 $00 $00, after
; $07 $00 $00 $00.
datgcr  .byte $4a, $29, $a5, $94, $52
        .byte $4a, $29, $a5, $d4, $55
; Per zone (tracks 1-17, 18-24, 25-30, 31-): first track, sectors, bit-rate bits, gap.
; With the 256 bytes before sector 0 a track is written over 102 % of a turn while its
; sectors take 98 %: it fits on a drive that turns up to 1.5 % fast or slow.
zone1st = * - 1        ; (its first byte is never read)
        .byte 18, 25, 31
nsecs   .byte 21, 19, 18, 17
zones   .byte $60, $40, $20, $00
gaps    .byte 6, 15, 8, 6

        .cerror * > name, "the code runs into the name"
        .fill name - *, 0
; The patch points, high byte first (the PC reads them before the name covers them).
        .byte >lasttrk, <lasttrk, >back18, <back18, >bump, <bump
