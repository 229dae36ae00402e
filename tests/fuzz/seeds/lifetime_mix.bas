' Lifetime statements mixed for the fuzzer to splice: constants, NEW and
' DELETE in loops, FREE of locals, parameters and what pointers designate.
TYPE NODE
  DIM value : INT
  DIM next : POINTER
  DIM name : STRING
ENDTYPE
DECLARE visit(n : NODE, s : STRING, p : POINTER)
DECLARE make(k : INT)
CONST limit = 5, label = "node"
DIM head, cur, spare, p : POINTER
DIM text : STRING
DIM keep : NODE
text = label
FOR i = 1 TO limit
  cur = NEW(NODE, 2)
  #cur[0].value = i
  #cur[1].next = head
  head = cur
NEXT i
spare = head
visit keep, text, spare
PRINT make(3)
DELETE head
DELETE spare
cur = NEW(INT, 1)
FREE #cur
p = NEW(STRING, 4)
#p[3] = "end"
FREE text, keep
END
SUB visit
  PRINT s, " ", #p[0].value
  PRINT n.value
  FREE s, p
  RETURN
SUB make
  DIM t : POINTER
  t = NEW(INT, k)
  #t[0] = k
  DELETE t
  FREE k
  RETURN 1
