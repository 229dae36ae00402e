' Guess the number: the computer picks a number from 1 to 100 with a
' random-number library seeded from the clock and answers every guess with
' higher or lower. A guess of 0 gives up.
DECLARE "lcg214013.dll", InitRand32(seed : UINT), UINT
DECLARE "lcg214013.dll", Rand32(range : INT), INT
DIM secret, guess, tries : INT

InitRand32 0
secret = Rand32(100) + 1
PRINT "I am thinking of a number from 1 to 100."
REPEAT
  INPUT "Your guess: ", guess
  IF guess = 0 THEN GOTO give_up
  tries = tries + 1
  IF guess < secret THEN PRINT "higher"
  IF guess > secret THEN PRINT "lower"
UNTIL guess = secret
PRINT "Right, in ", tries, "tries."
END

give_up:
PRINT "It was ", secret
