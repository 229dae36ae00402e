' Numbers a call inside an expression passes, bound to parameters of every
' numeric type: whole numbers of 32 bits and others, negative ones and
' ones beyond 32 bits, more arguments than parameters and fewer.
DECLARE i(p : INT)
DECLARE d(p : DOUBLE)
DECLARE f(p : FLOAT)
DECLARE w(p : WORD)
DECLARE u(p : UINT)
DECLARE l(p : INT64)
DECLARE two(a : INT, b : DOUBLE)
DIM x : DOUBLE
x = 2.9
PRINT i(x + 0), i(0 - x), i(2 + 1), i(4294967296 + 5), i(-0.5 * 1)
PRINT d(x + 0), d(0 - x), d(3 + 4), d(0.5 - 0.5), d(4294967296 * 2)
PRINT f(x + 0), w(65536 + 7), w(0 - 1), u(0 - 1), l(2147483648 + 1), l(0 - x)
PRINT two(1 + 1, 2.5 * 1, 9 + 9), two(3 + 0), two()
PRINT -i(x + 1) + 1, i(1 + 1) * i(2 + 1) - d(1 + 0) / 4
END
SUB i
  RETURN p
SUB d
  RETURN p
SUB f
  RETURN p
SUB w
  RETURN p
SUB u
  RETURN p
SUB l
  RETURN p
SUB two
  RETURN a * 10 + b
