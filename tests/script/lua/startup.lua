-- The test folder's startup script: counts its runs and keeps one hook of its own.
STARTUP_RUNS = (STARTUP_RUNS or 0) + 1
STARTUP_ARG = ARG1
set_event_hook("play", function() STARTUP_PLAYS = (STARTUP_PLAYS or 0) + 1 end)
