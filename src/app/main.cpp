/*
 * Hands the arguments to CVMApp and returns its exit code.
 */
#include "app/VMApp.h"

int main(int argc, char** argv) {
    CVMApp app;
    return app.run(argc, argv);
}
