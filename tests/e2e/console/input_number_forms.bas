' A fractional target reads the decimal form only, as the Windows C library
' does: an exponent may be marked with D; infinity, NaN and hexadecimal forms
' read as 0, or as far as they are decimal.
DIM d : DOUBLE
DIM f : FLOAT
DIM n : INT
FOR n = 1 TO 8
  INPUT d
  PRINT d, "|"
NEXT n
INPUT f
PRINT f, "|"
