/*
 * Pushes a wait cursor onto Qt's override stack and pops it again; without a GUI application it
 * does neither.
 */
#include "platform/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

CWaitCursor::CWaitCursor() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_active = true;
    }
}

CWaitCursor::~CWaitCursor() {
    if (m_active)
        QGuiApplication::restoreOverrideCursor();
}
