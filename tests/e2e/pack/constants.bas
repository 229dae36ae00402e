; Built-in constants by name and by entry number.
PRINT CONST(5), CONST(12)
PRINT VK_LEFT, FILE_STATUS
