' Subroutines with parameters, local variables and recursion.
DECLARE hanoi(disks : INT, from : STRING, onto : STRING, via : STRING)
DECLARE power(base : INT, exponent : INT)
DECLARE greet(who : STRING)
DIM moves, p : INT
moves = 0
greet "world"
hanoi 3, "A", "C", "B"
PRINT "moves: ", moves
p = power(2, 10)
PRINT "2 to the 10th: ", p
END

' Moves a tower of disks, counting the moves in a global.
SUB hanoi
  IF disks = 0 THEN RETURN
  hanoi disks - 1, from, via, onto
  moves = moves + 1
  PRINT "disk ", disks, from, " -> ", onto
  hanoi disks - 1, via, onto, from
  RETURN

' Recursion with a result: base to the power exponent.
SUB power
  IF exponent = 0 THEN RETURN 1
  RETURN base * power(base, exponent - 1)

SUB greet
  DIM line : STRING
  line = "hello, " + who
  PRINT line
  RETURN
