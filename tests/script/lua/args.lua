-- Records what a run hands a script.
SEEN_ARG1 = ARG1
ARGS_RUNS = (ARGS_RUNS or 0) + 1
