' Each declaration loads the library once; FREELIB gives one load back. At
' none the library is unloaded, so its next load seeds it afresh.
DECLARE "lcg214013.dll", Seed|@InitRand32(seed : UINT), UINT
DECLARE "lcg214013.dll", Draw|@Rand32(range : INT), INT
PRINT Seed(5)
FREELIB "lcg214013.dll"
PRINT Seed(2147483647)
FREELIB "lcg214013.dll"
IF Seed(2147483647) <> 5 THEN PRINT "seeded again at load"
' a library that is not loaded: nothing happens
FREELIB "lcg214013.dll"
FREELIB "no_such_library.dll"
PRINT "done"
