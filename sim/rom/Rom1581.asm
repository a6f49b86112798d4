; The ROM of our simulated 1581 board: only what uploaded code may count on in every real
; drive's ROM. The reset and interrupt vectors, an interrupt handler that takes ATN (the
; CIA's FLAG pin; the DOS, which is the simulation's, serves it) and hands the CIA's timer B
; tick to the job controller (served by the
; simulation where this ROM has its trap), the job exit at $F969, the user-command vectors
; at $FFEA (UC and U3 run $0500), and a place where code started by the DOS returns to it.
; The DOS itself, and the version text that identification reads, are the simulation's.

cia     = $4000

        * = $f800
start   .text "KELPTON 1581 ROM"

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
        lda #$3a        ; port B: DATA out, CLK out, ATN acknowledge, fast serial direction
        sta cia+3
        lda #$00
        sta cia+1
        lda #$65        ; port A: side, motor, power LED, activity LED are outputs
        sta cia+2
        lda #$24        ; motor off (1 = off), power LED on, side 0
        sta cia
        lda #$20        ; timer B: a controller tick every 10 ms at 2 MHz
        sta cia+6
        lda #$4e
        sta cia+7
        lda #$11        ; started, loaded, continuous
        sta cia+15
        lda #$92        ; interrupts: timer B and FLAG (ATN)
        sta cia+13
        cli
idle    nop             ; trap: the DOS's main loop runs here
        jmp idle

; Code the DOS starts (M-E, B-E, U3..U8, UC) returns here with its RTS.
return  nop             ; trap
        jmp idle

irq     pha
        txa
        pha
        tya
        pha
        lda cia+13      ; reading clears the flags (ATN's among them)
        and #$02        ; timer B: the controller's tick
        beq irqexit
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
