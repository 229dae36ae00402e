' The decimals of fractional values follow the precision; a negative one
' gives six; the precision is also the variable DECIMAL_PREC.
PRINT 2.5
DECIMALS 4
PRINT 2.5
PRINT 1 / 3
DECIMALS 0
PRINT 2.25, "|"
DECIMALS -1
PRINT 2.5
DECIMALS 2
PRINT 7.0, 7.1
