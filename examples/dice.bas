' Rolls two dice 3600 times with a random-number library and prints how often
' each sum came up, as a bar chart. The seed is fixed, so every run rolls the
' same; a seed of 0 would seed from the clock instead.
DECLARE "lehmer64.dll", RandomIntArray(a[1] : INT, count : UINT, range : INT, seed : UINT), INT
DECLARE bar(count : INT)
DIM rolls[7200] : INT
DIM counts[13] : INT
DIM i, sum : INT

RandomIntArray rolls, 7200, 6, 2024
FOR i = 0 TO 3599
  sum = rolls[2 * i] + rolls[2 * i + 1] + 2
  counts[sum] = counts[sum] + 1
NEXT i

FOR sum = 2 TO 12
  IF sum < 10 THEN PRINT " ",
  PRINT sum, counts[sum],
  bar counts[sum]
NEXT sum
END

' One star for every ten rolls.
SUB bar
  DIM line : STRING
  DIM stars : INT
  stars = count / 10
  WHILE stars > 0
    line = line + "*"
    stars = stars - 1
  WEND
  PRINT line
  RETURN
