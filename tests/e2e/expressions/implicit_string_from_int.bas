' s$ is created as a STRING; an INT cannot be assigned to it.
a = 1
s$ = a
