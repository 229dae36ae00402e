' A system variable is the engine's: it cannot be made constant.
CONST SYSTEM_INT0 = 3
