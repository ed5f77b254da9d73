' A new program: clear the screen, greet, wait for a key.
CLS
LOCATE 1, 1
PRINT "READY"
PRESSED$ = ""
WHILE PRESSED$ = ""
  PRESSED$ = INKEY$
WEND
