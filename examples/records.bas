' A small stock list kept in an array of records: string and nested record
' members, a record passed to a subroutine (shared with the caller), record
' copies, and a sort that swaps whole records.
TYPE PRICE
  DIM euros, cents : INT
ENDTYPE
TYPE ITEM
  DIM name : STRING
  DIM stock : INT
  DIM cost : PRICE
ENDTYPE
DECLARE describe(it : ITEM)
DECLARE restock(it : ITEM, amount : INT)

DIM items[4] : ITEM
DIM spare : ITEM
DIM i, j, count : INT
count = 4
items[0].name = "lamp"
items[0].stock = 3
items[0].cost.euros = 19
items[0].cost.cents = 90
items[1].name = "chair"
items[1].stock = 12
items[1].cost.euros = 45
items[2].name = "desk"
items[2].stock = 1
items[2].cost.euros = 120
items[2].cost.cents = 50
items[3].name = "bulb"
items[3].stock = 40
items[3].cost.cents = 99

restock items[2], 4

' Sort by stock, fewest first, swapping whole records through a spare one.
FOR i = 0 TO count - 2
  FOR j = 0 TO count - 2 - i
    IF items[j].stock > items[j + 1].stock
      spare = items[j]
      items[j] = items[j + 1]
      items[j + 1] = spare
    END IF
  NEXT j
NEXT i

FOR i = 0 TO count - 1
  describe items[i]
NEXT i
END

SUB describe
  PRINT it.name, ": ", it.stock, "at ", it.cost.euros, "euros ", it.cost.cents, "cents"
  RETURN

' The record is shared: the change reaches the caller's array.
SUB restock
  it.stock = it.stock + amount
  RETURN
