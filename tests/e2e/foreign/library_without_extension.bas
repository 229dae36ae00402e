' A library named without an extension is the one ending in ".dll", for the
' declaration, the call and the release alike.
DECLARE "lcg214013", Seed|@InitRand32(seed : UINT), UINT
PRINT Seed(5)
PRINT Seed(2147483647)
FREELIB "lcg214013"
IF Seed(2147483647) <> 5 THEN PRINT "released, seeded again at load"
