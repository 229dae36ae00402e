' Numbers to text and back, and every pattern form of FORMAT$
DIM i : INT
DIM u : UINT
DIM big : INT64
DIM ubig : UINT64
PRINT "[", VAL(" 12.5abc"), "] [", VAL("abc"), "] [", VAL("-1.5d2"), "] [", VAL("  7"), "] [", VAL("0x10"), "] [", VAL("inf"), "]"
PRINT "[", STR$(5), "] [", STR$(2.5), "] [", STR$(-3), "] [", STR$(0.1), "]"
DECIMALS 10
PRINT "[", STR$(0.1), "]"
DECIMALS -1
PRINT "[", STR$(0.1), "]"
DECIMALS 2
PRINT "[", STR$(3000000000), "] [", STR$(-2147483648), "] [", STR$(16777217), "]"
i = -1
u = 4294967295
big = -2
ubig = 18446744073709551615
PRINT "[", HEX$(255), "] [", HEX$(0), "] [", HEX$(i), "] [", HEX$(u), "] [", HEX$(big), "] [", HEX$(ubig), "] [", HEX$(-2.9), "]"
PRINT "[", FORMAT$("###", 5), "] [", FORMAT$("0###", 5), "] [", FORMAT$("-###|", 5), "]"
PRINT "[", FORMAT$("#,###,###", 1234567), "] [", FORMAT$("##.##", 3.14159), "] [", FORMAT$("0##.##", 3.14159), "] [", FORMAT$("###", 2.7), "]"
PRINT "[", FORMAT$("Total: &, ####.## EUR", "net", 1234.5), "]"
PRINT "[", FORMAT$("##", 5, 6), "] [", FORMAT$("###.#", 12345.678), "]"
PRINT "[", FORMAT$("-0###.##|", 3.5), "] [", FORMAT$(",#", 1234567), "] [", FORMAT$(",###", -1234567), "] [", FORMAT$(",#.##", 1234567.891), "]"
PRINT "[", FORMAT$("# and # and &", 1, 2, "three"), "] [", FORMAT$("x.y", 1), "] [", FORMAT$(".0,- ##", 7), "]"
PRINT "[", FORMAT$("####", big), "] [", FORMAT$("###", ubig), "] [", FORMAT$("#", u), "] [", FORMAT$("#", 3000000000), "] [", FORMAT$("0####", big), "]"
DIM nan : DOUBLE
DIM ninf : DOUBLE
DIM pinf : FLOAT
nan = SQR(-1)
ninf = LOG(0)
pinf = EXP(1000)
PRINT "[", FORMAT$("###.##", nan), "] [", FORMAT$("-#####|", ninf), "] [", FORMAT$("0#####", pinf), "] [", FORMAT$(",######", pinf), "]"
PRINT "[", STR$(nan), "] [", STR$(ninf), "] [", STR$(pinf), "]"
