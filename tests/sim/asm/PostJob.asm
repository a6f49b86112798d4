; Posts the job code at `job` in slot 0 (its track and sector already in $06/$07) and waits
; until the controller has done it; the result stays in $00.
        * = $0500
start   lda job
        sta $00
wait    lda $00
        bmi wait
        rts
job     .byte $80
