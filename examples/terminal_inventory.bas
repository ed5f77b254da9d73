' Inventory count on a data-collection terminal.
' The menu offers: 1 scan items, 2 show how many were stored, 3 clear the count.
' Every scanned barcode is stored as one transaction with its date and time,
' and each stored item is confirmed with a double beep.

CLS
ENABLE READER(1)
ON ERROR GOSUB FILE_ERROR

MAIN_MENU:
CLS
LOCATE 1, 1
PRINT "1 SCAN ITEMS"
LOCATE 2, 1
PRINT "2 SHOW COUNT"
LOCATE 3, 1
PRINT "3 CLEAR COUNT"
CHOICE$ = ""
WHILE CHOICE$ = ""
  CHOICE$ = INKEY$
WEND
IF CHOICE$ = "1" THEN GOSUB SCAN_ITEMS
IF CHOICE$ = "2" THEN GOSUB SHOW_COUNT
IF CHOICE$ = "3" THEN GOSUB CLEAR_COUNT
GOTO MAIN_MENU

SCAN_ITEMS:
CLS
PRINT "SCAN A BARCODE"
PRINT "ESC TO RETURN"
DONE% = 0
WHILE DONE% = 0
  ITEM$ = GET_READER_DATA$(1)
  IF LEN(ITEM$) > 0 THEN
    SAVE_TRANSACTION(DATE$ + " " + TIME$ + " " + ITEM$)
    BEEP(2000, 5, 0, 2, 3000, 5)
    LOCATE 4, 1
    PRINT LEFT$(ITEM$, 16)
  END IF
  IF INKEY$ = CHR$(27) THEN DONE% = 1
WEND
RETURN

SHOW_COUNT:
CLS
PRINT "STORED ITEMS"
PRINT TRANSACTION_COUNT
WAIT(200)
RETURN

CLEAR_COUNT:
EMPTY_TRANSACTION
BEEP(1000, 10)
RETURN

FILE_ERROR:
CLS
PRINT "FILE ERROR"
PRINT GET_FILE_ERROR
BEEP(500, 20)
WAIT(200)
RETURN
