stop_here
PRINT "bad"
SUB stop_here
  PRINT "in sub"
  END
