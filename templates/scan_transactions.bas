' Scanning barcodes into a transaction file: every barcode read is stored with
' the date and time and confirmed with a beep. ESC ends the program.
ON ERROR GOSUB FILE_ERROR
ENABLE READER(1)
CLS
PRINT "SCAN BARCODES"
PRINT "ESC TO END"
DONE% = 0
WHILE DONE% = 0
  ITEM$ = GET_READER_DATA$(1)
  IF LEN(ITEM$) > 0 THEN
    SAVE_TRANSACTION(DATE$ + " " + TIME$ + " " + ITEM$)
    BEEP(2000, 5)
    LOCATE 4, 1
    PRINT LEFT$(ITEM$, 16)
    LOCATE 5, 1
    PRINT "STORED: "; TRANSACTION_COUNT
  END IF
  IF INKEY$ = CHR$(27) THEN DONE% = 1
WEND
DISABLE READER(1)
GOTO DONE

FILE_ERROR:
CLS
PRINT "FILE ERROR"
PRINT GET_FILE_ERROR
WAIT(200)
RETURN

DONE:
