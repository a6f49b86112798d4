; Turns the motor on and reads the disk for ever, as a track reader's inner loop does.
        * = $0500
        sei
        lda $1c00
        ora #$04
        sta $1c00
read    bvc read
        clv
        lda $1c01
        jmp read
