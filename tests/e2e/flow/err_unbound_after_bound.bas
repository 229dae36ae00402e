' A string parameter given no argument has no storage, even when the call
' before it at the same depth copied a literal into it.
DECLARE show(s : STRING)
show "abc"
show
END
SUB show
  PRINT s
  RETURN
