; The ROM of our simulated 1541/1570/1571 boards: only what uploaded code may count on in
; every real drive's ROM. The reset and interrupt vectors, an interrupt handler that notes
; ATN and hands the disk controller's timer tick to the job controller (served by the
; simulation where this ROM has its trap), the job exit at $F969, the user-command vectors
; at $FFEA, and a place where code started by the DOS returns to it. The DOS itself, and
; the version text that identification reads, are the simulation's.

via1    = $1800
via2    = $1c00
atnflag = $7c

        * = $f800
start   .text "KELPTON DRIVE ROM"

; Job exit: an execute job ends with LDA #result / JMP $F969. The job controller takes the
; result for the job's slot and goes on with the queue.
        * = $f969
jobexit nop             ; trap
        jmp irqexit

        * = $fe00
reset   sei
        cld
        ldx #$45
        txs
        lda #$1a        ; VIA1: DATA out, CLK out, ATN acknowledge are outputs
        sta via1+2
        lda #0
        sta via1
        lda #$01        ; CA1 (ATN) interrupts on its rising edge
        sta via1+12
        lda #$82
        sta via1+14
        lda #$6f        ; VIA2: stepper, motor, LED, density are outputs
        sta via2+2
        lda #$00
        sta via2+3      ; the data port reads
        lda #$ee        ; byte ready on CA1, SO enabled, read mode
        sta via2+12
        lda #$41        ; timer 1 free running, port A latched on CA1
        sta via2+11
        lda #$00
        sta via2+4
        lda #$3a        ; a controller tick every 14.85 ms
        sta via2+5
        lda #$c0
        sta via2+14
        cli
idle    nop             ; trap: the DOS's main loop runs here
        jmp idle

; Code the DOS starts (M-E, B-E, U3..U8) returns here with its RTS.
return  nop             ; trap
        jmp idle

irq     pha
        txa
        pha
        tya
        pha
        lda via1+13
        and #$02        ; ATN
        beq +
        lda via1+1      ; clears the flag
        lda #1
        sta atnflag
+       lda via2+13
        and #$40        ; the controller's tick
        beq irqexit
        lda via2+4      ; clears the flag
jobs    nop             ; trap: the job controller scans the queue
irqexit pla
        tay
        pla
        tax
        pla
nmi     rti

usrrts  rts             ; U1 and U2 are the DOS's own

        * = $ffea
        .word usrrts, usrrts, $0500, $0503, $0506, $0509, $050c, $050f
        .word nmi, reset, irq
