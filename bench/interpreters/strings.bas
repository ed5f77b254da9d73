T& = 0
FOR K = 1 TO 30000
S$ = ""
FOR I = 1 TO 20
S$ = S$ + CHR(65 + (I + K) MOD 26)
NEXT
T& = T& + LEN(LEFT(S$, 10) + MID(S$, 5, 6) + RIGHT(S$, 3)) + INSTR(1, S$, "Q")
NEXT
PRINT STR(T&) + " " + MID(S$, 3, 5)
