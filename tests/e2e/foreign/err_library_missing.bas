PRINT "before"
DECLARE "no_such_library.dll", f(a : INT), INT
PRINT "after"
