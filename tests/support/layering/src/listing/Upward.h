#pragma once

// A list file reaching up into the shell: the layering check must refuse it.
#include "shell/Page.h"
