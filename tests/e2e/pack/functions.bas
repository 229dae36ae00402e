; Function keywords become tokens only when "(" follows them.
DIM INT_COUNT : INT
INT_COUNT = INT(7.9)
PRINT INT_COUNT
s$ = LEFT$("hello", 2) + right("abc", 1)
PRINT s$
PRINT "INT(3) stays text"
