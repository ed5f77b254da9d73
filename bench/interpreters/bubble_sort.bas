N = 2000
DIM A(2000)
FOR I = 1 TO N
A(I) = (I * 7 + 11) MOD 2000
NEXT
FOR I = 1 TO N - 1
FOR J = 1 TO N - I
IF A(J) > A(J + 1) THEN
T = A(J)
A(J) = A(J + 1)
A(J + 1) = T
END IF
NEXT
NEXT
PRINT STR(A(1)) + " " + STR(A(1000)) + " " + STR(A(2000))
