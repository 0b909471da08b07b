#pragma once

// An update engine that reaches into the lists: two features of one floor
// that the table does not order.
#include "listing/ListState.h"
