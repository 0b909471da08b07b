#!/bin/sh
# Runs a test program on a virtual X display with a session bus of its own,
# on which the AT-SPI bus of at-spi2-core runs, as in a desktop session.
# Exits 77 (skipped) where the display, the bus or at-spi2-core is missing.
for tool in xvfb-run dbus-run-session; do
    command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "no at-spi2-core"; exit 77; }
command -v dbus-send >/dev/null 2>&1 || { echo "no dbus-send"; exit 77; }
# The AT-SPI bus is started before the program, as a desktop session has it.
exec xvfb-run -a dbus-run-session -- sh -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null &&
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$@"' atspi-run "$@"
