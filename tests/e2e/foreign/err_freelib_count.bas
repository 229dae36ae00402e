FREELIB "foreign_probe.dll", "lehmer64.dll"
