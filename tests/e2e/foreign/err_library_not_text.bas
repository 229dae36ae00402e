DECLARE 5, probe_calls(), INT
