' Each box shows its text under its caption; its answer goes to SYSTEM_INT0
MSGBOX 0, "Plain text", "Caption"
t$ = "built"
c$ = "caption"
MSGBOX 0, t$ + " text", c$ + " too", 4
