' A variable's name written like a call is no call.
DIM counter : INT
counter 5
