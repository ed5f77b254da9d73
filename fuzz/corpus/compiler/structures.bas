DIM A%(10), M$(0 TO 2, 1 TO 4)
FOR I% = 1 TO 10 STEP 2
A%(I%) = ABS(I% - 5)
NEXT I%
WHILE X% < 3
X% = X% + 1
IF X% = 2 THEN EXIT
WEND
IF X% = 1 THEN
Y% = 1
ELSE IF X% = 2 THEN
Y% = 2
ELSE
Y% = 3
END IF
