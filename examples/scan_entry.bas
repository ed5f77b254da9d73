' PRINT, INPUT and LOCATE: a small data-entry screen.
LOCATE 1, 1
PRINT "Item code:"
LOCATE 2, 1
INPUT CODE$
LOCATE 3, 1
PRINT "Quantity:"
LOCATE 4, 1
INPUT QTY
WHILE QTY <= 0
  LOCATE 4, 1
  PRINT "Quantity must be above 0"
  INPUT QTY
WEND
LOCATE 5, 1
PRINT CODE$; " x"; QTY
PRINT "Saved", "OK",
