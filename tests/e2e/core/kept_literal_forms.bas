' Number literals of kept lines, read once and fetched on every run as on
' the first: FOR bounds and steps of every form, a literal as a box's owner
' (a window handle), a literal printed, in a loop run three times.
DIM k, i : INT
k = 0
again:
k = k + 1
FOR i = 010 TO 0xC STEP 2
  PRINT i,
NEXT i
FOR i = 2.9 TO -2.9 STEP -2
  PRINT i,
NEXT i
PRINT 7, -3, 0x1F, 010, 2.5, 4294967296
MSGBOX 0, "pass", "box"
IF k < 3 THEN GOTO again
END
