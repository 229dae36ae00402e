' File names and modes built by expressions; reopening a variable closes
' its old stream first; a stream opened into a subroutine's local is closed
' when the subroutine returns; a copy of a handle reaches the same stream.
DECLARE log_line(text : STRING)
DIM f, g : FILE
DIM dir, s : STRING
dir = "."
OPEN f, dir + "/" + "a.txt", "W" + "rite"
WRITE f, "in a.txt"
' Reopened without a close: the first stream is written out and closed.
OPEN f, "a.txt", "R"
READ f, s
PRINT s
g = f
READ g, s
PRINT FILE_STATUS, EOF(f)
CLOSE f
PRINT "no file named after the mode: ", OPEN(f, "Write", "R")
log_line "from the subroutine"
OPEN f, "log.txt", "R"
READ f, s
PRINT s
CLOSE f
END

SUB log_line
  DIM local : FILE
  OPEN local, "log.txt", "W"
  WRITE local, text
  RETURN
