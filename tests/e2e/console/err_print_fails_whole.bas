' A print that fails writes nothing, not even the values before the failure.
PRINT "partial", no_such_name
