' SYSTEM_STDIN0 and SYSTEM_STDOUT0 are open FILE variables. Closing them
' closes nothing; reopening one to a file leaves the console alone, and
' closing that file gives the variable its standard stream back.
DIM s : STRING
DIM i : INT
DIM f : FILE
WRITE SYSTEM_STDOUT0, "written ", 1 + 1
READ SYSTEM_STDIN0, i, s
PRINT i, "[", s, "]"
INPUT s
PRINT "input after read: ", s
CLOSE SYSTEM_STDOUT0
CLOSE SYSTEM_STDIN0
PRINT "still printing"
READ SYSTEM_STDIN0, s
PRINT "still reading: ", s
f = SYSTEM_STDOUT0
WRITE f, "through a copy"
PRINT EOF(SYSTEM_STDOUT0), EOF(f)
OPEN SYSTEM_STDOUT0, "redirected.txt", "W"
WRITE SYSTEM_STDOUT0, "into the file"
PRINT "console unchanged"
CLOSE SYSTEM_STDOUT0
WRITE SYSTEM_STDOUT0, "back on the console"
OPEN f, "redirected.txt", "R"
READ f, s
PRINT s
READ SYSTEM_STDIN0, s
PRINT FILE_STATUS, EOF(SYSTEM_STDIN0)
