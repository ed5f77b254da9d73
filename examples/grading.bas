' IF blocks: ELSE IF chains, nested blocks and single-line IF with ELSE.
LOCATE 1, 1
PRINT "Score (0-100)?"
INPUT SCORE
IF SCORE >= 90 THEN
  GRADE$ = "A"
ELSE IF SCORE >= 75 THEN
  GRADE$ = "B"
ELSE IF SCORE >= 50 THEN
  GRADE$ = "C"
ELSE
  GRADE$ = "F"
END IF
IF (SCORE < 0) OR (SCORE > 100) THEN
  PRINT "Out of range"
  IF SCORE < 0 THEN SCORE = 0 ELSE SCORE = 100
END IF
PRINT "Grade: "; GRADE$
IF GRADE$ = "F" THEN PRINT "Try again" ELSE PRINT "Passed"
