DIM m : MEMORY
' A missing file, the empty name (a stop), a variable without a block: nothing to hear
PLAYSOUND "missing.wav", 0
PLAYSOUND "", 0
PLAYSOUND m, 1
' A block holding a sound (of silence); one whose sizes claim more than the block holds
PRINT LOADRES("BEEP", "WAVE", m)
PLAYSOUND m, 0
PRINT LOADRES("LIAR", "WAVE", m)
PLAYSOUND m, 0
PRINT "played"
PLAYSOUND 5, 0
