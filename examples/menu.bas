' A menu driven by the arrow keys, in colours.
'
' Up and Down move the bar, Right (or Space) chooses the entry under it, Q
' or the last entry ends the program. The keys are read without waiting, in
' key-code mode: each key gives the character of its virtual-key code, so
' the up arrow (38) reads as "&", the down arrow (40) as "(", the right
' arrow (39) as a single quote and Space (32) as a blank.
DIM key, status : STRING
DIM choice, running, row : INT
choice = 1
running = 1
status = "Nothing chosen yet"
COLOR 15, 1
CLS
LOCATE 1, 1
PRINT " MENU   Up/Down move, Right chooses, Q quits ",
show_menu
WHILE running = 1
  key = INKEY$(1)
  IF key = "&" THEN
    IF choice > 1 THEN choice = choice - 1
    show_menu
  END IF
  IF key = "(" THEN
    IF choice < 4 THEN choice = choice + 1
    show_menu
  END IF
  IF key = " " THEN key = "'"
  IF key = "'" THEN
    IF choice = 1 THEN status = "Hello to you too"
    IF choice = 2 THEN status = "Colours: this line is yellow"
    IF choice = 3 THEN status = "The time is not kept here"
    IF choice = 4 THEN running = 0
    show_menu
  END IF
  IF key = "Q" THEN running = 0
WEND
COLOR 7, 0
CLS
PRINT "Bye"
END

' Draws the four entries, the one chosen on a yellow bar, and the status line.
SUB show_menu
  row = 1
  WHILE row <= 4
    LOCATE row + 2, 3
    IF row = choice THEN
      COLOR 0, 14
    ELSE
      COLOR 15, 1
    END IF
    IF row = 1 THEN PRINT "  Say hello     ",
    IF row = 2 THEN PRINT "  Show colours  ",
    IF row = 3 THEN PRINT "  Tell the time ",
    IF row = 4 THEN PRINT "  Quit          ",
    row = row + 1
  WEND
  COLOR 14, 1
  LOCATE 8, 3
  PRINT status, "                              ",
  COLOR 15, 1
  RETURN
