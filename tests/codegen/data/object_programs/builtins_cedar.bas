' The Cedar-only keywords and the Cedar forms of the target-dependent built-ins.
BACKLIT(1, 2)
BACKLIGHT(1, 2)
BACKLITE(1, 2)
BACK_LIGHT_DURATION(1, 2, X%+3)
SET_AUTO_BKLIT(1, 2, X%+3)
SET_BKLIT_LEVEL(1, 2, X%+3)
SET_TRIG2KEY(1, 2)
Y% = GET_BKLIT_LEVEL(1, 2)
STOP
HANDLER:
RETURN
