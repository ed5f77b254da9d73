' Arrays: one and two dimensions, bounds with TO, string arrays.
DIM PRICE&(5), GRID(0 TO 2, 3), NAME$(3), RATE!(1 TO 4)
FOR I = 1 TO 5
  PRICE&(I) = I * 1000
NEXT
FOR ROW = 0 TO 2
  FOR COL = 1 TO 3
    GRID(ROW, COL) = ROW * 10 + COL
  NEXT COL
NEXT ROW
NAME$(1) = "apple"
NAME$(2) = "pear"
NAME$(3) = NAME$(1) + "/" + NAME$(2)
RATE!(1) = 0.5
RATE!(2) = RATE!(1) * 2.25
PRINT NAME$(3); " costs "; PRICE&(2) + PRICE&(3)
PRINT "Grid(2, 3) ="; GRID(2, 3)
