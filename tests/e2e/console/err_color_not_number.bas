' The background is still tried; the failure of the foreground is reported.
COLOR "x", 1
