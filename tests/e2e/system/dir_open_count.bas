PRINT DIROPEN("a", "b")
