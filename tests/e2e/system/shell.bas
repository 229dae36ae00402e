' A document that does not exist cannot be opened
PRINT SHELL("missing-document.zzq")
PRINT SHELL("missing-program.zzq", "with parameters")
SHELL "a", "b", "c"
