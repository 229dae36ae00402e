' The program image spans many turns of the 16-byte key; every byte must
' come back as written.
PRINT "0123456789abcdef0123456789ABCDEF!#$%&'()*+-./:;<=>?@[\]^_`{|}~"
PRINT "The quick brown fox jumps over the lazy dog, 1234567890 times."
