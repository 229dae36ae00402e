DIM h, g : INT
MKDIR "d"
MKDIR "e"
FILECOPY "source.txt", "d\a.txt", 0
FILECOPY "source.txt", "d\b.txt", 0
FILECOPY "source.txt", "d\c.dat", 0
FILECOPY "source.txt", "e\x.txt", 0
FILECOPY "source.txt", "e\y.txt", 0
' Two entries in the order the platform gives, then the end, for good
h = DIROPEN("d\*.txt")
a$ = DIRNEXT$(h)
b$ = DIRNEXT$(h)
IF a$ + b$ = "a.txtb.txt" THEN PRINT "a.txt and b.txt"
IF a$ + b$ = "b.txta.txt" THEN PRINT "a.txt and b.txt"
PRINT "[" + DIRNEXT$(h) + "]"
PRINT "[" + DIRNEXT$(h) + "]"
DIRCLOSE h
' One entry, then the end; the pattern without regard to case
h = DIROPEN("d\C*")
PRINT DIRNEXT$(h)
PRINT "[" + DIRNEXT$(h) + "]"
DIRCLOSE h
' Every name, "." and ".." among them
h = DIROPEN("d\*.*")
n = 0
REPEAT
  e$ = DIRNEXT$(h)
  IF e$ <> "" THEN n = n + 1
UNTIL e$ = ""
PRINT n
DIRCLOSE h
' Nothing matches; no such directory
PRINT DIROPEN("d\*.zip"), DIROPEN("nowhere\*.*")
' Interleaved: the end of one listing clears once in the next call of the other
h = DIROPEN("d\a*")
g = DIROPEN("e\*.txt")
x$ = DIRNEXT$(g)
PRINT DIRNEXT$(h)
PRINT "[" + DIRNEXT$(g) + "]"
y$ = DIRNEXT$(g)
IF x$ + y$ = "x.txty.txt" THEN PRINT "x.txt and y.txt"
IF x$ + y$ = "y.txtx.txt" THEN PRINT "x.txt and y.txt"
PRINT "[" + DIRNEXT$(g) + "]"
DIRCLOSE h
DIRCLOSE g
' A listing left open is released at the end
h = DIROPEN("e\*.txt")
