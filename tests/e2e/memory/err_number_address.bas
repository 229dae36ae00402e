' A number assigned to a MEMORY variable is not a block.
DIM m : MEMORY
DIM v : INT
m = 4096
MEMPUT m, 1, v
