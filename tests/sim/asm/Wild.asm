; Code that runs wild: it jams the processor ($02), or loops for ever.
        * = $0500
jam     .byte $02
        * = $0503
loop    jmp loop
