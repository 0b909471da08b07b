/*
 * Runs the query program as a separate process on a small fixture database and compares its exit
 * code, standard output and standard error with what is expected. SetUp fills the city, a test
 * hands its arguments to query(), and the returned Outcome carries all three results. Rows are
 * tab-separated, one per line, with the filial id in the third column. The exit codes covered are
 * 0 for success even without rows, 1 for a search with no usable criterion, 2 for a bad command
 * line and 3 for a database path that does not exist.
 */
#include "FixtureCity.h"
#include "SearchCity.h"
#include "TestEnv.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

class QueryToolTest : public ::testing::Test {
protected:
    void SetUp() override { fillSearchCity(m_city); }

    Outcome query(QStringList args, bool withFolder = true) {
        // The value is prepended before its option, so the option ends up in front: "--rubric 12"
        // becomes "--data-dir <folder> --rubric 12".
        if (withFolder)
            args.prepend(m_env.dataDir()), args.prepend("--data-dir");
        QProcess p;
        p.start(ZORVIK_QUERY_BIN, args);
        // EXPECT, not ASSERT: a fatal assertion can only be used in a function that returns void.
        EXPECT_TRUE(p.waitForFinished(60000));
        // After a crash QProcess has no valid exit code; -1 matches none of the codes the tests
        // expect.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    CTestEnv m_env;
    // Must stay below m_env: members are initialised in declaration order, and this one needs the
    // data folder.
    CFixtureCity m_city{m_env.dataDir()};
};

TEST_F(QueryToolTest, ListsRowsWithNameAndAddress) {
    const Outcome o = query({"--rubric", "12"});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    // vip 1 first, then the table's own order.
    EXPECT_EQ(o.out, "5\t1\t1\tРомашка\tст. м. Гостиный двор, Садовая ул., 7\n"
                     "7\t0\t3\tИка\tст. м. Сенная площадь, Садовая ул., 7\n"
                     "2\t0\t5\tКафе Not Found\tст. м. Гостиный двор, Садовая ул.\n");
    EXPECT_TRUE(o.err.isEmpty());
}

TEST_F(QueryToolTest, SortKeysAndNameOrder) {
    const Outcome byName = query({"--street", "345"});
    EXPECT_EQ(byName.exitCode, 0);
    EXPECT_EQ(byName.out, "0\t0\t7\tАптека\t Садовая ул., 7\n"
                          "0\t0\t3\tИка\tст. м. Сенная площадь, Садовая ул., 7\n"
                          "0\t0\t5\tКафе Not Found\tст. м. Гостиный двор, Садовая ул.\n"
                          "0\t0\t1\tРомашка\tст. м. Гостиный двор, Садовая ул., 7\n");
    // The fixture's address ranks run backwards by filial id.
    const Outcome byAddress = query({"--street", "345", "--sort", "address"});
    EXPECT_EQ(byAddress.out.section('\n', 0, 0), "0\t0\t7\tАптека\t Садовая ул., 7");
    EXPECT_EQ(byAddress.out.section('\n', 3, 3),
              "0\t0\t1\tРомашка\tст. м. Гостиный двор, Садовая ул., 7");
}

TEST_F(QueryToolTest, ExplainPrintsTextKindAndStatement) {
    const Outcome o =
        query({"--rubric", "12", "--house", "7", "--sort", "rating,metro", "--explain"});
    EXPECT_EQ(o.exitCode, 0);
    const QString base =
        "select distinct a.rate, a.vip, a.filial_id from st.rubrika12 a inner join "
        "filial_name_sprav b on (a.filial_id = b.rowid) where house match '7*' "
        "order by a.vip%2 desc";
    // The sort keys are appended in the order given: rating adds "a.rate desc", metro adds
    // "a.metro_seq", and a.rowid settles ties. The house 7 has become the prefix match '7*'.
    EXPECT_EQ(o.out, base + "\nkind 1\n" + base + " ,  a.rate desc,  a.metro_seq, a.rowid;\n");
}

TEST_F(QueryToolTest, NoRowsIsStillSuccess) {
    const Outcome o = query({"--name", "Незнакомое"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(o.out.isEmpty());
}

TEST_F(QueryToolTest, ErrorsAndExitCodes) {
    const struct {
        QStringList args;
        int exitCode;
        QString errContains;
    } cases[] = {
        {{}, 1, "Для поиска не отмечено ни одно поле"},
        {{"--sort", "address"}, 1, "Для поиска не отмечено ни одно поле"},
        {{"--name", "  ", "--phone", "()"}, 1, "Для поиска не заполнено ни одно поле"},
        {{"--street", "Садовая"}, 2, "Usage:"},
        {{"--rubric", "12x"}, 2, "Usage:"},
        {{"--colour", "red"}, 2, "Usage:"},
        {{"--name"}, 2, "Usage:"},
        {{"--sort", "size", "--name", "x"}, 2, "Usage:"},
        {{"--db", "/nonexistent/city.db", "--name", "x"}, 3, "/nonexistent/city.db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome o = query(c.args);
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_TRUE(o.err.contains(c.errContains)) << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty());
    }
}

TEST_F(QueryToolTest, HelpAndExplicitDatabase) {
    const Outcome help = query({"--help"}, false);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: zorvik-query"));
    // The equals sign ties -1 to its option, where a separate -1 could be taken for an option
    // itself.
    const Outcome o = query({"--db", m_city.dbPath(), "--metro=-1"});
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(o.out.isEmpty());
}

} // namespace
