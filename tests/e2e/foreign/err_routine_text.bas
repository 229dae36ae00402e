DECLARE "foreign_probe.dll", probe_calls, INT
