#pragma once

// The pictures are compiled into the UI library, whose resource objects a
// static link would otherwise leave out; init() registers them. It is cheap
// and safe to call any number of times.
class CPictureResources {
public:
    static void init();
};
