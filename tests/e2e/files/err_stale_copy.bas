' A copy of a handle whose stream was closed through another variable.
DIM f, g : FILE
OPEN f, "x.txt", "W"
g = f
CLOSE f
WRITE g, "late"
