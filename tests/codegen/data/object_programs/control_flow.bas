' Control flow and expressions beyond the examples: ON n GOTO/GOSUB, nested and
' single-line IF, FOR with a negative STEP, nested WHILE with EXIT, operators by precedence.
DIM T%(3), M$(2, 2)
N% = 2
ON N% GOSUB 100, 200, 300
ON N% + 1 GOTO 400, 500
100 A& = 5 * (3 + N%) MOD 4 - 2
R! = 1.25 / 4 + A& \ 2
IF A& > 1 AND R! < 0 OR N% <> 3 THEN
  IF N% = 2 THEN T%(1) = 7 ELSE T%(2) = 8
ELSE IF N% >= 9 THEN
  M$(1, 2) = "x" + M$(2, 1)
ELSE
  PRINT "none",
END IF
200 FOR I = 10 TO 1 STEP -3
  WHILE I > 4
    WHILE N% < 5
      N% = N% + 1
      IF N% = 4 THEN EXIT
    WEND
    I = I - 1
  WEND
NEXT I
300 LOCATE 2, 1
PRINT "A"; A&; R!, T%(1)
INPUT S$
IF S$ = "" THEN GOTO 500
400 RETURN
500 END
