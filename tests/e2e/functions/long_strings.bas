' Results are cut to 65535 characters; joining stops at 32766; a result
' taken from SYSTEM_STRING0 itself is copied correctly
DIM big[70000] : ISTRING
DIM out[70000] : ISTRING
big = SPACE$(70000)
PRINT LEN(big)
big = STRING$(100000, "z")
PRINT LEN(big), RIGHT$(big, 3)
out = CONCAT$(big, big, "tail")
PRINT LEN(out)
out = FORMAT$("&&", big, big)
PRINT LEN(out)
out = FORMAT$("a###############################################################################################################", 5)
PRINT LEN(out)
s$ = "abc" + "defgh"
PRINT MID$(SYSTEM_STRING0, 3, 4)
s$ = "abc" + "defgh"
PRINT RIGHT$(SYSTEM_STRING0, 6), " ", LTRIM$(SYSTEM_STRING0)
s$ = "  abc" + "defgh"
PRINT LTRIM$(SYSTEM_STRING0)
PRINT INSTR(big, "zz"), INSTR(65535, big, "z"), INSTR(65536, big, "z"), INSTR(3000000000, big, "z")
PRINT LEN(MID$(big, 65535)), LEN(MID$(big, 65536)), LEN(LEFT$(big, 4294967297))
DECIMALS 100000
out = STR$(0.5)
PRINT LEN(out), LEFT$(out, 6)
out = FORMAT$("#.########################################################################", 1.25)
DECIMALS 2
PRINT LEN(out), LEFT$(out, 6)
