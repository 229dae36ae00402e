DIM f : FILE
CLOSE f, f
