#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// How a command-line tool that a test started ended, and what it said.
struct CToolOutcome {
    int exitCode = -1; // -1: it crashed or never ended
    QString out;
    QString err;
};

// Waits for a started tool to end and takes its outcome.
inline CToolOutcome finishTool(QProcess& p, int timeoutMs = 120000) {
    EXPECT_TRUE(p.waitForFinished(timeoutMs));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

inline CToolOutcome runTool(const QString& program, const QStringList& args,
                            int timeoutMs = 120000) {
    QProcess p;
    p.start(program, args);
    return finishTool(p, timeoutMs);
}
