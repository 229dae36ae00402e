' Array elements assigned many times from arithmetic on elements of the
' same array: the target's element is the one named on the left, however
' the value's elements move the array's current element; a DOUBLE array's
' element takes the value whole, an INT array's truncated.
DIM a[6] : INT
DIM m[3] : DOUBLE
DIM i, j, n : INT
FOR i = 0 TO 5
  a[i] = i * 10
NEXT i
FOR n = 1 TO 4
  FOR i = 1 TO 5
    j = 5 - i
    a[i] = a[j] + a[i] + n
    a[j] = a[i] / 3
    m[n % 3] = a[j] / 4 + m[n % 3]
    m[2] = m[2] - a[i] / 7
  NEXT i
NEXT n
FOR i = 0 TO 5
  PRINT a[i], " ", m[i % 3]
NEXT i
