' The Alder and Birch forms of the target-dependent built-ins.
BACKLIT(1)
BACKLIGHT(1)
BACKLITE(1)
BACK_LIGHT_DURATION(1)
SET_AUTO_BKLIT(1)
SET_BKLIT_LEVEL(1)
Y% = GET_BKLIT_LEVEL
STOP
HANDLER:
RETURN
