GOTO NOWHERE
GOSUB 500
FOR I% = 1 TO
X% = (1 + 
NEXT J%
WEND
END IF
"unterminated
