/*
 * Defines the single shell_hooks record, with every slot starting null.
 */
#include "shell/platform/shell_hooks.h"

ShellHooks shell_hooks{};
