/*
 * Checks which folder the program keeps its data in: the one its executable is in, the user's own,
 * or one set by override. The rule is tried first as a plain function of two flags, then through
 * CProgramFolder::path(), which takes no argument and has to follow the CInstalledCopy alive at
 * that moment. The copy is built with or without the installed layout, and an override outranks
 * both.
 */
#include "InstalledCopy.h"
#include "TestEnv.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(DataFolder, RuleTable) {
    CTestEnv env;
    CInstalledCopy copy;
    const struct {
        bool installed;
        bool writable;
        bool user;
    } cases[] = {
        {false, true, false}, // a build or unpacked folder keeps its data beside it
        {false, false, true}, // a folder the user cannot write
        {true, true, true},   // installed into a prefix the user owns
        {true, false, true},  // installed system-wide
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "installed " << c.installed << " writable " << c.writable);
        // The table covers all four flag pairs. Only installed false with writable true yields
        // /opt/zv; being installed wins even over a writable folder.
        EXPECT_EQ(CProgramFolder::choose(QStringLiteral("/opt/zv"), c.installed, c.writable),
                  c.user ? copy.userFolder() : QStringLiteral("/opt/zv"));
    }
}

TEST(DataFolder, InstalledLayoutIsBinBesideTheLauncher) {
    const CInstalledCopy plain(false);
    EXPECT_FALSE(CProgramFolder::isInstalledLayout(plain.bin()));
    const CInstalledCopy installed;
    EXPECT_TRUE(CProgramFolder::isInstalledLayout(installed.bin()));
    EXPECT_TRUE(CProgramFolder::isInstalledLayout(installed.bin() + QLatin1Char('/')));
    // The launcher alone does not make any folder an installed one.
    EXPECT_FALSE(CProgramFolder::isInstalledLayout(installed.prefix()));
    EXPECT_FALSE(CProgramFolder::isInstalledLayout(QDir(installed.prefix()).filePath("share")));
}

TEST(DataFolder, InstalledCopyUsesTheUserFolderAndDataDirWins) {
    CTestEnv env;
    const CInstalledCopy copy;
    EXPECT_EQ(CProgramFolder::path(), copy.userFolder());
    EXPECT_EQ(CProgramFolder::defaultDbPath(), QDir(copy.userFolder()).filePath("test.db"));
    EXPECT_TRUE(CProgramFolder::isUserDataFolder());

    // The copy is still installed here, so the same path() call must now give the override.
    CProgramFolder::setOverride(env.dataDir());
    EXPECT_EQ(CProgramFolder::path(), env.dataDir());
    EXPECT_FALSE(CProgramFolder::isUserDataFolder());
}

TEST(DataFolder, BuildFolderKeepsItsDataBesideTheExecutable) {
    CTestEnv env;
    const CInstalledCopy copy(false);
    EXPECT_EQ(CProgramFolder::path(), copy.bin());
    EXPECT_FALSE(CProgramFolder::isUserDataFolder());
}

TEST(DataFolder, WithoutXdgDataHomeTheFolderIsUnderHome) {
    const CInstalledCopy copy;
    // HOME belongs to the whole process. The check is an EXPECT, so the restore below runs even
    // when it fails.
    const QByteArray oldHome = qgetenv("HOME");
    qunsetenv("XDG_DATA_HOME");
    qputenv("HOME", copy.prefix().toUtf8());
    EXPECT_EQ(CProgramFolder::userDataFolder(),
              QDir(copy.prefix()).filePath(".local/share/Zorvik"));
    qputenv("HOME", oldHome);
}

TEST(DataFolder, ReadOnlyFolderUsesTheUserFolder) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "every folder is writable for root";
    CTestEnv env;
    const CInstalledCopy copy(false);
    // Only the write bit goes; the folder can still be entered and read.
    QFile::setPermissions(copy.bin(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(CProgramFolder::path(), copy.userFolder());
    // Entries can be removed only from a writable folder, so the bit returns before clean-up.
    QFile::setPermissions(copy.bin(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
