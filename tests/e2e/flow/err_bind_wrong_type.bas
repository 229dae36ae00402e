DECLARE f(n : INT)
f "text"
END
SUB f
RETURN
