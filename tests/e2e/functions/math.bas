' The one-number functions, with NaN and the infinities as plain results
DECIMALS 6
PRINT SIN(0), COS(0), "|", ATN(1) * 4, "|", TAN(0), "|", ASIN(1) * 2, "|", ACOS(1)
PRINT ABS(-3), CEIL(-2.5), FLOOR(-2.5), CEIL(2.1), FLOOR(2.9)
PRINT SQR(16), EXP(0), LOG(EXP(2)), LOG10(1000), SINH(0), COSH(0), TANH(0)
PRINT SQR(-1), LOG(-1), LOG(0), EXP(1000), LOG10(0)
PRINT SGN(-0.001), SGN(0), SGN(7), SGN(SQR(-1))
PRINT INT(2.9), INT(-2.9), INT(3000000000), INT(2147483648), INT(-2147483649)
PRINT NOT(0), NOT(5), NOT(255), NOT(-1), NOT(2.9), NOT(4294967295)
DIM nan : DOUBLE
DIM huge : DOUBLE
nan = SQR(-1)
huge = 1.0E300
PRINT INT(nan), INT(huge), INT(-huge), NOT(nan), NOT(huge)
DIM i : INT
i = 7
PRINT ABS(i - 10), SGN(i), SQR(i * 7)
