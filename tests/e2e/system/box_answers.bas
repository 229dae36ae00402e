' Without a terminal every box gives its default button
PRINT MSGBOX(0, "a", "ok")
PRINT MSGBOX(0, "b", "yes or no", 4)
PRINT MSGBOX(0, "c", "no by default", 0x104)
PRINT MSGBOX(0, "d", "cancel by default", 0x203)
PRINT MSGBOX(0, "e", "retry", 5)
