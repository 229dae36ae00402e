' A run that ends with an error box still ends the process with exit code 0.
PRINT "printed"
GOTO nowhere
