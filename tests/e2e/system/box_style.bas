MSGBOX 0, "shown", "still", "no number"
PRINT "not reached"
