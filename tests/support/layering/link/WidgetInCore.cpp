// A core file that uses a widget. The core library links no widgets, so built
// as the core layer builds, this must not compile or link.
#include <QWidget>

int main() {
    QWidget widget;
    return widget.width();
}
