MSGBOX 0, "text"
