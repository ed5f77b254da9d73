X% = 1 + 2 * 3 - (4 \ 2) MOD 7
Y& = 70000 * (-X%)
Z! = 1.5 ^ 2 / 0.25
S$ = LEFT$("ITEM " + STR$(X%), 8)
IF X% > 1 AND Y& < 5 OR Z! <> 2 THEN PRINT S$; " "; X%, LEN(S$)
