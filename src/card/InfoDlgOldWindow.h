#pragma once

// One entry of the card history: the card that was opened.
struct CInfoDlgOldWindow {
    int vip = 0;
    int filialId = -1;
};
