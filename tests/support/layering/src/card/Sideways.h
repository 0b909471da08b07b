#pragma once

// A page reaching into another page: the layering check must refuse it.
#include "results/ListCtrlDlg.h"
