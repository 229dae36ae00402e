' a size is required
DIM s : ISTRING
