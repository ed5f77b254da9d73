X% = 1
PRINT X%Y% = 2

