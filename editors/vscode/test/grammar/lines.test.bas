' SYNTAX TEST "source.tamsel-basic" "each kind of word, on lines from the examples"
IF SCORE >= 90 THEN
' <-- keyword.control.tamsel-basic
'  ^^^^^ variable.other.tamsel-basic
'           ^^ constant.numeric.tamsel-basic
'              ^^^^ keyword.control.tamsel-basic
  GRADE$ = "A"
' ^^^^^^ variable.other.tamsel-basic
'          ^^^ string.quoted.double.tamsel-basic
IF (SCORE < 0) OR (SCORE > 100) THEN
'              ^^ keyword.operator.word.tamsel-basic
PRINT "Grade: "; GRADE$
' <----- keyword.other.statement.tamsel-basic
'     ^^^^^^^^^ string.quoted.double.tamsel-basic
LOCATE 1, 1
' <------ keyword.other.statement.tamsel-basic
A$ = LEFT$(NAME$, 3) + CHR$(65) + MID$(B$, LEN(B$), 1)
'    ^^^^^ support.function.builtin.tamsel-basic
'                      ^^^^ support.function.builtin.tamsel-basic
'                                 ^^^^ support.function.builtin.tamsel-basic
'                                          ^^^ support.function.builtin.tamsel-basic
FOR I = 1 TO 10 STEP 2
' <--- keyword.control.tamsel-basic
'         ^^ keyword.control.tamsel-basic
'               ^^^^ keyword.control.tamsel-basic
NEXT I
' <---- keyword.control.tamsel-basic
Retry: GOSUB Prompt
' <----- entity.name.label.tamsel-basic
'    ^ punctuation.separator.label.tamsel-basic
'      ^^^^^ keyword.control.tamsel-basic
'            ^^^^^^ entity.name.label.tamsel-basic
100 GOTO 100
' <--- entity.name.label.tamsel-basic
'   ^^^^ keyword.control.tamsel-basic
'        ^^^ entity.name.label.tamsel-basic
PRINT "unterminated
'     ^^^^^^^^^^^^^ string.quoted.double.tamsel-basic
REM a remark: PRINT is no keyword here
' <--- comment.line.rem.tamsel-basic
'             ^^^^^ comment.line.rem.tamsel-basic
X = 1 ' PRINT "in a comment"
'     ^^^^^^^^^^^^^^^^^^^^^^ comment.line.apostrophe.tamsel-basic
print printer
' <----- keyword.other.statement.tamsel-basic
'     ^^^^^^^ variable.other.tamsel-basic
SET_TRIG2KEY 1
' <------------ keyword.other.statement.tamsel-basic
SUB SHOW_COUNT
' <--- keyword.control.tamsel-basic
'   ^^^^^^^^^^ entity.name.label.tamsel-basic
END SUB
' <--- keyword.control.tamsel-basic
'   ^^^ keyword.control.tamsel-basic
