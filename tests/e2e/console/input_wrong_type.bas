' A target without a conversion fails.
DIM h : FILE
INPUT h
