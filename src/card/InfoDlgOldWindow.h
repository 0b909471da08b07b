#pragma once

#include "data/Vip.h"

// One entry of the card history: the card that was opened.
struct CInfoDlgOldWindow {
    Vip vip = Vip::Ordinary;
    int filialId = -1;
};
