' Shapes of random values, the date, the time and the seconds of the day
DIM k : INT
DIM r : DOUBLE
DIM bad : INT
FOR k = 1 TO 2000
  r = RND(1)
  IF r < 0 THEN bad = bad + 1
  IF r >= 1 THEN bad = bad + 1
  IF r * 32768 <> INT(r * 32768) THEN bad = bad + 1
  r = RND(-8)
  IF r > 0 THEN bad = bad + 1
  IF r <= -8 THEN bad = bad + 1
NEXT k
PRINT "random values out of shape: ", bad
PRINT "RND(0): ", RND(0)
d$ = DATE$()
PRINT LEN(d$), MID$(d$, 3, 1), MID$(d$, 6, 1), VAL(LEFT$(d$, 2)) >= 1, VAL(LEFT$(d$, 2)) <= 12, VAL(RIGHT$(d$, 4)) >= 2024
t$ = TIME$()
PRINT LEN(t$), MID$(t$, 3, 1), MID$(t$, 6, 1), VAL(LEFT$(t$, 2)) <= 23, VAL(MID$(t$, 4, 2)) <= 59
r = TIMER()
PRINT r >= 0, r < 86400, r = INT(r)
PRINT DATE$("yyyy") = RIGHT$(d$, 4), LEN(DATE$("dd.MM.yyyy")), (DATE$("'it''s' dd") = ("it's " + MID$(d$, 4, 2)))
DIM pic[400] : ISTRING
pic = STRING$(256, "x")
PRINT "[", DATE$(""), "] [", DATE$(pic), "] [", LEN(DATE$(LEFT$(pic, 127))), "]"
pic = "'" + STRING$(300, "q")
PRINT "[", DATE$(pic), "]"
PRINT LEN(DATE$("MMM")), LEN(DATE$("ddd")), LEN(DATE$("yy")), LEN(DATE$("MM")), LEN(DATE$("dd"))
