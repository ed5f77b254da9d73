A$ = MID$(MID$(B$, 1, 2), 3)
C$ = STRING$(5, "*")
P% = INSTR(A$, "X")
D$ = DATE$ + " " + TIME$
DATE$ = D$
PRINT CHR$(27); RIGHT$(A$, 2)
