; Posts the job code at `job` in slot 0 (its track and sector already in the slot's header)
; and waits until the controller has done it; the result stays in the slot.
slot    :?= $00         ; a 1541's first job slot (a 1581's is $02)
        * = $0500
start   lda job
        sta slot
wait    lda slot
        bmi wait
        rts
job     .byte $80
