' An empty list accepts any count, but a number has no parameter to go to.
DECLARE "foreign_probe.dll", probe_calls(), INT
PRINT probe_calls() >= 0
probe_calls 1
