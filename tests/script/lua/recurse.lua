-- Starts itself again through the console, without end.
RECURSE_DEPTH = (RECURSE_DEPTH or 0) + 1
run_cmd("recurse.lua")
