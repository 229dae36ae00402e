' Directories: made once, never with a missing parent
PRINT MKDIR("work"), MKDIR("work"), MKDIR("none\deeper")
' Copies: a missing source, a new destination, an existing one kept, then overwritten
PRINT FILECOPY("missing.txt", "work\a.txt", 0)
PRINT FILECOPY("source.txt", "work\a.txt", 1), FILECOPY("source.txt", "work\a.txt", 1), FILECOPY("source.txt", "work\a.txt", 0)
' Never a file onto itself
PRINT FILECOPY("work\a.txt", "work\a.txt", 0)
' Both names built by expressions: each is kept before the next is evaluated
d$ = "work"
PRINT FILECOPY(d$ + "\a.txt", d$ + "\b.txt", 1)
' A directory that is not empty stays; a directory is no file; a file goes once
PRINT RMDIR("work"), KILL("work"), KILL("work\a.txt"), KILL("work\a.txt"), KILL("work\b.txt")
PRINT RMDIR("work"), RMDIR("work")
' The statement forms leave their result in SYSTEM_INT0
MKDIR "again"
PRINT SYSTEM_INT0
RMDIR "again"
PRINT SYSTEM_INT0
