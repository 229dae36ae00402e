' An address book kept in a binary file of records. Every entry is one
' record of the same size, so any entry can be read or rewritten by its
' number without touching the others; the file outlives the program.
TYPE ENTRY
  DIM name[24] : ISTRING
  DIM phone[16] : ISTRING
  DIM born : INT
ENDTYPE
DECLARE add_entry(who : STRING, number : STRING, year : INT)
DECLARE list_entries(title : STRING)
DECLARE find(who : STRING)
DIM book : BFILE
DIM e : ENTRY
DIM count : INT

IF OPEN(book, "addresses.dat", "W") <> 0
  PRINT "cannot create addresses.dat, status ", FILE_STATUS
  END
END IF
add_entry "Ada Lovelace", "555-0100", 1815
add_entry "Alan Turing", "555-0199", 1912
add_entry "Grace Hopper", "555-0142", 1906
list_entries "The book"

' A new number: record 2 is read, changed and written back in place.
GET book, 2, e
e.phone = "555-0123"
PUT book, 2, e
find "Alan Turing"
find "Charles Babbage"
CLOSE book

' Opened again for reading: the entries are on disk.
OPEN book, "addresses.dat", "R"
list_entries "Read back"
PRINT SEEK(book), "bytes in the file"
CLOSE book
END

' Appends an entry as the next record.
SUB add_entry
  count = count + 1
  e.name = who
  e.phone = number
  e.born = year
  PUT book, count, e
  RETURN

' Reads the records from the first until one is missing (status 999).
SUB list_entries
  DIM n : INT
  PRINT title, ":"
  n = 1
  WHILE GET(book, n, e) = 0
    PRINT "  ", n, e.name, ", ", e.phone, ", born ", e.born
    n = n + 1
  WEND
  RETURN

SUB find
  DIM n : INT
  n = 1
  WHILE GET(book, n, e) = 0
    IF e.name = who
      PRINT who, ": ", e.phone
      RETURN
    END IF
    n = n + 1
  WEND
  PRINT who, ": not in the book"
  RETURN
