// Must not compile: the core cannot see the windows' headers.
#include "main_window.h"
