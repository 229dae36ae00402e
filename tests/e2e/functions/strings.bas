' Substrings, searching, trimming, repetition, codes, joining, case
PRINT "mid: [", MID$("HELLO", 2, 3), "] [", MID$("HELLO", 4), "] [", MID$("HELLO", 9), "] [", MID$("HELLO", 2, 0), "]"
PRINT "left/right: [", LEFT$("HELLO", 9), "] [", RIGHT$("HELLO", 2), "] [", LEFT$("HELLO", 0), "] [", RIGHT$("HELLO", 0), "] [", RIGHT$("HELLO", 99), "]"
PRINT "find: ", INSTR("ABCABC", "C"), INSTR(4, "ABCABC", "C"), INSTR(7, "ABCABC", "C"), INSTR(-5, "ABCABC", "C"), INSTR("ABC", ""), INSTR("", "A"), INSTR(2, "ABCABC", "ABC"), INSTR("ABC", "ABCD")
PRINT "asc: ", ASC("A"), ASC(CHR$(200)), ASC("")
PRINT "chr: [", CHR$(321), "] [", CHR$(0), "] [", CHR$(256), "]"
PRINT "trim: [", LTRIM$(CHR$(9) + "  X "), "] [", RTRIM$(" X" + CHR$(9) + CHR$(10)), "] [", LTRIM$(CHR$(10) + "X"), "]"
PRINT "repeat: [", STRING$(3, "xyz"), "] [", STRING$(3, 65), "] [", STRING$(-1, "x"), "] [", STRING$(2, 66.9), "] [", STRING$(2, ""), "] [", SPACE$(3), "] [", SPACE$(-2), "]"
PRINT "concat: [", CONCAT$("ab", "", "cd"), "] [", CONCAT$("x"), "]"
PRINT "case: [", UCASE$("abc XYZ 1" + CHR$(233)), "] [", LCASE$("ABC xyz 1"), "]"
DIM s : STRING
s = "HELLO"
OVERWRITE s, 2, 10, "ab"
PRINT "overwrite: [", s, "]",
s = "HELLO"
OVERWRITE s, 5, 3, "xyz"
PRINT " [", s, "]",
s = "HELLO"
OVERWRITE s, 6, 3, "xyz"
PRINT " [", s, "]",
OVERWRITE s, 0, 3, "xyz"
OVERWRITE s, 1, 0, "xyz"
OVERWRITE s, 1, -4, "xyz"
PRINT " [", s, "]",
OVERWRITE s, 2, 2, s
PRINT " [", s, "]"
DIM arr[10] : INT
DIM d : DOUBLE
DIM w : WORD
DIM c : CHAR
DIM i64 : INT64
DIM names[3] : STRING
DIM sized[40] : ISTRING
sized = "abc"
s = "abc"
names[1] = "four"
PRINT "sizeof: ", LEN(arr), LEN(d), LEN(w), LEN(c), LEN(i64), LEN(s), LEN(sized), LEN(names[1]), LEN("literal"), LEN("")
