; An execute job ($E0) for a 1571: notes VIA1's port A (the clock on PA5, the side on PA2)
; in `port`, then waits for a header's sync mark and reads the ten bytes after it with the
; 1571's own byte-ready signal (BIT $1801 / BMI, PA7 low = a byte) into `bytes`.
port    = $40
bytes   = $41

        * = $0300
start   lda $1801
        sta port
sync    lda $1c00       ; wait for a mark and its end
        bmi sync
endsync lda $1c00
        bpl endsync
        lda $1c01       ; the byte under way: byte ready is low again
        ldx #0
next    bit $1801
        bmi next
        lda $1c01
        sta bytes,x
        inx
        cpx #10
        bne next
        lda bytes
        cmp #$52        ; a header
        bne sync
        lda #1
        jmp $f969
