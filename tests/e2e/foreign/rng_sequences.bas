' The four generators seeded with 1, drawn through declared routines.
DECLARE "schrage16807.dll", SInit|@InitRand32(seed : UINT), UINT
DECLARE "schrage16807.dll", SRand|@Rand32(range : INT), INT
DECLARE "lehmer64.dll", LInit|@InitRand32(seed : UINT), UINT
DECLARE "lehmer64.dll", LRand|@Rand32(range : INT), INT
DECLARE "mult65539.dll", MInit|@InitRand32(seed : UINT), UINT
DECLARE "mult65539.dll", MRand|@Rand32(range : INT), INT
DECLARE "lcg214013.dll", CInit|@InitRand32(seed : UINT), UINT
DECLARE "lcg214013.dll", CRand|@Rand32(range : INT), INT
PRINT SInit(1)
PRINT SRand(10), SRand(10), SRand(10)
PRINT SInit(2147483647)
PRINT LInit(1)
PRINT LRand(10), LRand(10), LRand(10)
PRINT LInit(4294967295)
PRINT LRand(0), LRand(-5), LInit(2147483647)
PRINT MInit(1)
PRINT MRand(10), MRand(10), MRand(10)
PRINT MInit(2147483647)
PRINT CInit(1)
PRINT CRand(32768)
PRINT CInit(2147483647)
