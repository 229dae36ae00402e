' A number assigned to a FILE is not a stream the engine opened.
DIM f : FILE
f = 1234
WRITE f, "x"
