TYPE T
  DIM again : T
ENDTYPE
DIM v : T
