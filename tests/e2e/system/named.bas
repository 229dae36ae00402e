' One entry per name, compared in upper case
DEFINE "speed", 5
PRINT @SPEED
DEFINE "SPEED", 7
PRINT @speed
' Name and value from expressions: the name is kept while the value is evaluated
DEFINE "wi" + "dth", @speed * 2 + 0.5
PRINT @WIDTH
DEFINE "neg", -1
PRINT @NEG
