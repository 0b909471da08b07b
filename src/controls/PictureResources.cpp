#include "controls/PictureResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerPictures() {
    Q_INIT_RESOURCE(pictures);
}

void CPictureResources::init() {
    static const bool done = [] {
        registerPictures();
        return true;
    }();
    (void)done;
}
