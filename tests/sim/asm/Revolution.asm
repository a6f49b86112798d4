; An execute job ($E0) that watches one turn of the disk: from the end of a sync mark until
; the same mark (the same four bytes after it) passes again, it counts the bytes that come
; with byte ready (BVC / CLV / LDA $1C01) and the sync marks, and times the turn with VIA1's
; timer 1 running free (its wraps counted at each sync). The mark it starts from is a
; header's.
count   = $40           ; bytes, 16 bits
syncs   = $42
wraps   = $43
ref     = $44           ; the four bytes after the first mark
got     = $48           ; the four bytes after the latest mark
t0      = $4c           ; timer 1 when the turn began
t1      = $4e           ; and when it ended

        * = $0300
start   lda #0
        sta count
        sta count+1
        sta syncs
        sta wraps
        lda $180b
        ora #$40        ; timer 1 free running
        sta $180b
        lda #$ff
        sta $1804
        sta $1805
first   lda $1c00       ; wait for a mark and its end
        bmi first
endfst  lda $1c00
        bpl endfst
        clv
        ldx #0
rdref   bvc rdref
        clv
        lda $1c01
        sta ref,x
        inx
        cpx #4
        bne rdref
        lda ref         ; a header ($52...): its bytes name the sector, unlike the
        cmp #$52        ; data blocks of an empty disk, which all begin alike
        bne first
        lda $1804
        sta t0
        lda $1805
        sta t0+1

loop    lda $1c00       ; (BIT would put port B's bit 6 into V)
        bpl mark
        bvc loop
        clv
        inc count
        bne loop
        inc count+1
        jmp loop

mark    inc syncs
        lda $180d
        and #$40
        beq endmk
        inc wraps
        lda $1804       ; clears the flag
endmk   lda $1c00
        bpl endmk
        clv
        ldx #0
rdgot   bvc rdgot
        clv
        lda $1c01
        sta got,x
        inc count
        bne +
        inc count+1
+       inx
        cpx #4
        bne rdgot
        ldx #3
same    lda got,x
        cmp ref,x
        bne loop
        dex
        bpl same
        lda $1804
        sta t1
        lda $1805
        sta t1+1
        lda #1
        jmp $f969
