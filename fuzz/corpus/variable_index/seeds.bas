DIM A(3)
A(1) = B + C
U = 1
DIM U(2), W
L: X = 1
L: Y = 1
100 A = 1
100 DIM D(2)
E = D
IF A THEN
ELSE IF C THEN
END IF
ON M GOTO P, Q
DIM M$(2, 3)
S$ = M$(1, 2)
