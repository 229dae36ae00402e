PRINT "Hello, world!"
