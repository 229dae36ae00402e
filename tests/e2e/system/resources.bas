DIM s : STRING
DIM a : INT
DIM m : MEMORY
DIM one[1] : ISTRING
DIM d : DOUBLE
' Names and types as texts (without regard to case) or as numbers
PRINT LOADRES("greeting", 10, s), s
PRINT LOADRES(7, 10, s), s
PRINT LOADRES("#7", 10, s), s
PRINT LOADRES("LOGO", "custom", s), s
' A default STRING takes 253 bytes
PRINT LOADRES("LONG", 10, s)
PRINT s
' Missing: 0, and the target keeps its value
PRINT LOADRES("MISSING", 10, s), LOADRES("GREETING", 11, s), s
' An INT receives the address of the bytes, a MEMORY variable a new block
PRINT LOADRES("GREETING", 10, a), a <> 0
PRINT LOADRES("GREETING", 10, m)
PRINT LOADRES("LOGO", "CUSTOM", m)
MSGBOX 0, m, "block"
' A one-character string takes only the terminator; other types nothing
PRINT LOADRES("GREETING", 10, one), "[" + one + "]"
PRINT LOADRES("GREETING", 10, d)
