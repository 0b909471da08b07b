// A data folder whose name holds bytes that are not UTF-8 is an ordinary
// folder to the tools: they search it and install updates in it.

#include "platform/NativePath.h"
#include "FixtureCity.h"
#include "SearchCity.h"
#include "TestEnv.h"
#include "ToolOutcome.h"
#include "UpdateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using Outcome = CToolOutcome;

// Runs a tool through the shell, which passes the folder's bytes as they
// are: QProcess can only pass text.
Outcome run(const char* tool, const QByteArray& folder, const QStringList& args) {
    QProcess p;
    p.start("/bin/sh",
            QStringList{"-c",
                        "folder=$(printf \"$1\"); shift; exec \"$0\" --data-dir \"$folder\" \"$@\"",
                        tool, QString::fromLatin1(folder)} +
                args);
    return finishTool(p, 60000);
}

int count(const QByteArray& db, const char* sql) {
    sqlite3* h = nullptr;
    int n = -1;
    if (sqlite3_open_v2(db.constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            h, sql,
            [](void* out, int, char** argv, char**) {
                *static_cast<int*>(out) = argv[0] ? std::atoi(argv[0]) : -1;
                return 0;
            },
            &n, nullptr);
    sqlite3_close(h);
    return n;
}

} // namespace

TEST(NativePaths, ToolsUseAFolderWhoseNameIsNotUtf8) {
    CTestEnv env;
    const QString built = env.file("city");
    {
        CFixtureCity city(built);
        fillSearchCity(city);
        city.main("create table t(x integer);");
    }
    const QString update = writeUpdate(env.file("u.udb"), {"1", "insert into t values(1);"});
    // "q", the byte 0xff, "city": printf's escape in the shell, the bytes here.
    const QByteArray escaped = QFile::encodeName(env.dataDir()) + "/q\\377city";
    const QByteArray bytes = QFile::encodeName(env.dataDir()) + "/q\xff"
                                                                "city";
    ASSERT_EQ(std::rename(QFile::encodeName(built).constData(), bytes.constData()), 0);

    const Outcome found = run(ZORVIK_QUERY_BIN, escaped, {"--name", "Ромашка"});
    EXPECT_EQ(found.exitCode, 0) << found.err.toStdString();
    EXPECT_EQ(found.out.count('\n'), 2) << found.out.toStdString();

    const Outcome installed = run(ZORVIK_UPDATE_BIN, escaped, {update});
    EXPECT_EQ(installed.exitCode, 0) << installed.err.toStdString();
    EXPECT_EQ(count(bytes + "/test.db", "select count(*) from t;"), 1);
    EXPECT_FALSE(QFile::exists(env.file("q\uFFFDcity")));
    // Back under a name the temporary folder's clean-up can remove.
    std::rename(bytes.constData(), QFile::encodeName(built).constData());
}

// Text arguments stay text; a path that is not UTF-8 becomes a name the rest
// of the program can carry.
TEST(NativePaths, ArgumentsKeepTextAndNameFoldersByDescriptor) {
    CTestEnv env;
    QByteArray bytes = QFile::encodeName(env.dataDir()) + "/d\xfe";
    ASSERT_TRUE(QDir().mkpath(env.dataDir()));
    ASSERT_EQ(::mkdir(bytes.constData(), 0700), 0);
    QByteArray eq = "--data-dir=" + bytes;
    char* argv[] = {const_cast<char*>("tool"), const_cast<char*>("Ромашка"), bytes.data(),
                    eq.data()};
    const QStringList args = CNativePath::arguments(4, argv);
    ASSERT_EQ(args.size(), 4);
    EXPECT_EQ(args[1], QStringLiteral("Ромашка"));
    EXPECT_TRUE(args[2].startsWith("/proc/self/fd/")) << args[2].toStdString();
    EXPECT_TRUE(QFileInfo(args[2]).isDir());
    EXPECT_TRUE(args[3].startsWith("--data-dir=/proc/self/fd/")) << args[3].toStdString();
    EXPECT_TRUE(CNativePath::fromArgument(bytes + "/new.db").endsWith("/new.db"));
    ::rmdir(bytes.constData());
}
