' Each RETURN leaves its call frame before its value runs the next call:
' the active calls still stop at the stack's 2048 frames, and the box
' names the RETURN whose value made the call that found the stack full.
DECLARE depth(n : INT)
DIM r : INT
r = depth(2049)
PRINT "bad"
END
SUB depth
  IF n <= 1 THEN RETURN 1
  RETURN depth(n - 1) + 1
