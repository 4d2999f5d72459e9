/*
 * Defines the one shell_hooks object, value-initialised by its empty braces.
 */
#include "shell/shell_hooks.h"

ShellHooks shell_hooks{};
