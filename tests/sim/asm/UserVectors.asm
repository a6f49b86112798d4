; The jump table the user commands U3..U8 (and UC..UH) start: the DOS jumps through its
; vectors to $0500, $0503, ... $050F. Each entry notes its command's number in `mark` and
; returns to the DOS.
        * = $0500
        jmp u3
        jmp u4
        jmp u5
        jmp u6
        jmp u7
        jmp u8
u3      lda #3
        bne note
u4      lda #4
        bne note
u5      lda #5
        bne note
u6      lda #6
        bne note
u7      lda #7
        bne note
u8      lda #8
note    sta mark
        rts
mark    .byte 0
