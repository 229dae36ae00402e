' A put may reach the allocation's spare bytes, a get only the recorded size.
DIM m : MEMORY
DIM v : INT
MEMALLOC m, 10, 4
MEMPUT m, 11, v
MEMGET m, 11, v
