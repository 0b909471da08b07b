/*
 * Checks the reader of UTF-16 update files, the two ways of reading the count in their first line,
 * and the runner that executes what follows. A test writes bytes or encoded lines to disk, opens
 * them with CUpdateFile and takes lines until atEnd(). For an update, readCount takes the first
 * line and runStructure goes on from the second on the same open file, so their order matters.
 * open judges the path and not the content: a file with a damaged count still opens, and readCount
 * is what refuses it.
 */
#include "update/UpdateFile.h"
#include "TestEnv.h"
#include "UpdateFiles.h"
#include "data/Database.h"
#include "update/UpdateRunner.h"
#include "update/UpdateTexts.h"

#include <QDir>
#include <climits>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using Read = CUpdateFile::Read;

namespace {
// Entries at the same index belong together: each readLine call adds one to both lists, whether it
// gave a line or not.
struct Lines {
    QList<Read> reads;
    QStringList texts;
};

// Reads to the end, with a bound so a reader that stops advancing fails
// the test instead of hanging it.
Lines readAll(CUpdateFile& file, int bound = 100000) {
    Lines out;
    for (int i = 0; i < bound && !file.atEnd(); ++i) {
        QString line;
        out.reads << file.readLine(line);
        out.texts << line;
    }
    return out;
}
} // namespace

// Leading white space is skipped, one sign may follow, and digits are taken up to the first other
// character; no digits gives 0 and large values stop at the limits of int. So "  12abc" gives 12,
// while "- 5" gives 0 because a space follows the sign.
TEST(UpdateFile, CountLineReadsLikeWideTextToInteger) {
    const struct {
        const char16_t* text;
        int count;
    } cases[] = {
        {u"3", 3},
        {u"  12abc", 12},
        {u"+5", 5},
        {u"-4", -4},
        {u"", 0},
        {u"abc", 0},
        {u"0", 0},
        {u"\t7\r", 7},
        {u"99999999999999", INT_MAX},
        {u"-99999999999", INT_MIN},
        {u"12 34", 12},
        {u"\u00a08", 8},
        {u"\ufeff5", 0},
        {u"- 5", 0},
        {u"٣", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUpdateFile::countFromText(QStringView(c.text)), c.count)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(UpdateFile, LinesEndAtLfAndKeepTheirCr) {
    CTestEnv env;
    const QString path =
        writeBytes(env.file("a.udb"), CUpdateFile::encode({"2\r", "select 1;", "", "Ёлка 😀"}) +
                                          CUpdateFile::encode({"tail"}).chopped(2));
    CUpdateFile file;
    ASSERT_TRUE(file.open(path));
    const Lines l = readAll(file);
    // An empty line gives NoLine in mid-file, as does a read past the end, so only atEnd() tells
    // that the file is over.
    EXPECT_EQ(l.reads, (QList<Read>{Read::Line, Read::Line, Read::NoLine, Read::Line, Read::Line}));
    EXPECT_EQ(l.texts, (QStringList{"2\r", "select 1;", "", "Ёлка 😀", "tail"}));
    QString after;
    EXPECT_EQ(file.readLine(after), Read::NoLine);
}

TEST(UpdateFile, LinesLongerThanABlockComeWhole) {
    CTestEnv env;
    // The line crosses several block borders, and "end" comes out right only if the units already
    // read beyond the long line's LF are kept for the next call.
    const QString longLine = QString(CUpdateFile::kBlockUnits * 3 + 7, QLatin1Char('x'));
    const QString path = writeUpdate(env.file("b.udb"), {"1", longLine, "end"});
    CUpdateFile file;
    ASSERT_TRUE(file.open(path));
    EXPECT_EQ(readAll(file).texts, (QStringList{"1", longLine, "end"}));
}

TEST(UpdateFile, HostileBytesAreReadWithoutHarm) {
    CTestEnv env;
    // NUL inside a line, an unpaired surrogate, an odd byte at the end.
    const QString withNul = QString(u'a') + QChar(0) + u'b';
    QByteArray bytes = CUpdateFile::encode(
        {QStringLiteral("1"), withNul, QString(QChar(0xD800)) + u'x' + QChar(0xDC00)});
    // One byte is half a code unit; it must not turn into a fourth line.
    bytes.append('\x41');
    CUpdateFile file;
    ASSERT_TRUE(file.open(writeBytes(env.file("c.udb"), bytes)));
    const Lines l = readAll(file);
    ASSERT_EQ(l.texts.size(), 3);
    EXPECT_EQ(l.texts[1], withNul);
    EXPECT_EQ(l.texts[2].size(), 3);
    EXPECT_FALSE(l.texts[2].toUtf8().isEmpty());
}

TEST(UpdateFile, AMegabyteLineWithoutLfIsTheLastLine) {
    CTestEnv env;
    const QString big(3 * 1024 * 1024, QLatin1Char('a'));
    const QString path = writeBytes(env.file("d.udb"), CUpdateFile::encode({"1", big}).chopped(2));
    CUpdateFile file;
    ASSERT_TRUE(file.open(path));
    const Lines l = readAll(file);
    ASSERT_EQ(l.texts.size(), 2);
    EXPECT_EQ(l.texts[1].size(), big.size());
}

TEST(UpdateFile, AnOverlongLineIsSkippedAsAMemoryError) {
    CTestEnv env;
    const QString path =
        writeUpdate(env.file("e.udb"), {"2", QString(5000, QLatin1Char('z')), "select 2;"});
    CUpdateFile file;
    // The line of 5000 units is over this limit and gives Error, yet the reader passes over it up
    // to its LF, so the next line is read normally.
    file.setMaxLineUnits(1000);
    ASSERT_TRUE(file.open(path));
    const Lines l = readAll(file);
    EXPECT_EQ(l.reads, (QList<Read>{Read::Line, Read::Error, Read::Line}));
    EXPECT_EQ(l.texts[2], "select 2;");
    // The text outlives the later successful read, so it can still be asked for at the end of the
    // file.
    EXPECT_EQ(file.errorText(), CUpdateTexts::lineTooLong(path));
}

TEST(UpdateFile, MissingAndUnopenableFilesSayWhichFile) {
    CTestEnv env;
    CUpdateFile file;
    const QString missing = env.file("absent.udb");
    EXPECT_FALSE(file.open(missing));
    EXPECT_EQ(file.errorText(), CUpdateTexts::notFound(missing));
}

TEST(UpdateFile, OnlyARegularFileIsOpenedAndNothingElseBlocksOrEndsNever) {
    CTestEnv env;
    const QString fifo = env.file("pipe.udb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = env.file("zero.udb");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), link));
    // The link leads to a device and is refused for what it points at, but the message names the
    // path that was given.
    for (const QString& path : {env.dataDir(), fifo, QStringLiteral("/dev/zero"), link}) {
        CUpdateFile file;
        EXPECT_FALSE(file.open(path));
        EXPECT_EQ(file.errorText(), CUpdateTexts::notRegular(path));
    }
    const QString unreadable = writeUpdate(env.file("locked.udb"), {"1", "select 1;"});
    QFile::setPermissions(unreadable, QFileDevice::WriteOwner);
    CUpdateFile file;
    if (::geteuid() != 0) { // root reads whatever the permissions say
        EXPECT_FALSE(file.open(unreadable));
        EXPECT_EQ(file.errorText(), CUpdateTexts::cannotOpen(unreadable));
    }
}

// readCount is stricter than countFromText: "+1", " 1" and "1 statement" would pass there as 1 and
// are refused here. The error text stays empty, so damage shows in valid alone.
TEST(UpdateFile, DamagedFirstLinesAreNotUpdates) {
    CTestEnv env;
    const QList<QByteArray> damaged = {
        QByteArray(), CUpdateFile::encode({"0", "select 1;"}), CUpdateFile::encode({"", "1"}),
        CUpdateFile::encode({"abc", "select 1;"}), CUpdateFile::encode({"-2", "select 1;"}),
        CUpdateFile::encode({"+1", "select 1;"}), CUpdateFile::encode({" 1", "select 1;"}),
        CUpdateFile::encode({"1 statement", "select 1;"}),
        CUpdateFile::encode({"1e3", "select 1;"}),
        CUpdateFile::encode({"99999999999999999999", "select 1;"}),
        CUpdateFile::encode({"1000000000", "select 1;"}),
        CUpdateFile::encode({"١", "select 1;"}), // an Arabic-Indic one
        // Lines ended by CR alone: the whole file is line 1.
        CUpdateFile::encode({"2\rselect 1;\rselect 2;\r"}),
        QByteArray("\x31", 1), // half of a code unit
    };
    for (const QByteArray& bytes : damaged) {
        CUpdateFile file;
        ASSERT_TRUE(file.open(writeBytes(env.file("f.udb"), bytes)));
        const CUpdateRunner::CountLine count = CUpdateRunner::readCount(file);
        EXPECT_FALSE(count.valid) << bytes.toHex().toStdString();
        EXPECT_TRUE(count.error.isEmpty());
    }
    // CR LF line ends: the CR before the LF is no part of the count.
    for (const char* line : {"2", "2\r", "000000002"}) {
        CUpdateFile file;
        ASSERT_TRUE(file.open(writeUpdate(env.file("g.udb"), {line, "select 1;"})));
        const CUpdateRunner::CountLine count = CUpdateRunner::readCount(file);
        EXPECT_TRUE(count.valid) << line;
        EXPECT_EQ(count.count, 2);
    }
}

// Random files made of the characters that matter to the reader, run through
// the reader and the structure phase against a scratch database.
TEST(UpdateFile, FuzzedFilesNeverHarmTheReaderOrTheRunner) {
    CTestEnv env;
    const QString dbPath = env.file("scratch.db");
    {
        CDatabase make;
        QFile(dbPath).open(QIODevice::WriteOnly);
        ASSERT_TRUE(make.open(dbPath));
        EXPECT_TRUE(make.run(QByteArray("create table t(x);")).ok());
    }
    CDatabase db;
    ASSERT_TRUE(db.open(dbPath));
    EXPECT_TRUE(db.attachDefaults(env.dataDir()).ok());

    // The fixed seed repeats the same files on each run with a given standard library, so a
    // failing round can be found again.
    std::mt19937 rnd(20240611);
    // Digits and the minus sign bear on the count, LF and CR on line ends, and lone surrogates on
    // decoding. The letters cannot spell a word such as insert, so t has to be empty after the
    // last round.
    const char16_t alphabet[] = {u'1',   u'9',   u'0',   u'-', u' ',  u'\n', u'\r', u'\0',
                                 0xD800, 0xDC00, 0xFEFF, u';', u'\'', u's',  u'я',  0xFFFF};
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes;
        const int units = std::uniform_int_distribution<int>(0, 600)(rnd);
        for (int i = 0; i < units; ++i) {
            const char16_t u = alphabet[rnd() % std::size(alphabet)];
            bytes.append(char(u & 0xff)).append(char(u >> 8));
        }
        if (rnd() % 3 == 0)
            bytes.append(char(rnd() & 0xff)); // odd length
        // Random units rarely begin with a valid count, so some rounds get a first line of their
        // own: 0 to 8, or 999999999, which is far more than the file has lines.
        if (rnd() % 4 == 0)
            bytes.prepend(
                CUpdateFile::encode({QString::number(rnd() % 5 == 0 ? 999999999 : rnd() % 9)}));
        const QString path = writeBytes(env.file("fuzz.udb"), bytes);

        CUpdateFile file;
        file.setMaxLineUnits(200);
        ASSERT_TRUE(file.open(path));
        const CUpdateRunner::CountLine count = CUpdateRunner::readCount(file);
        if (count.valid) {
            CUpdateRunner runner(db);
            const CUpdateRunner::StructureResult r = runner.runStructure(file, count.count);
            EXPECT_LE(r.failed, r.executed);
            // Either every counted line ran to the file's end, or the file
            // was damaged and nothing stayed.
            if (!r.countMismatch && !r.readFailed && r.refused.ok()) {
                EXPECT_EQ(runner.done(), count.count);
            }
            EXPECT_TRUE(file.atEnd() || r.countMismatch || r.readFailed || !r.refused.ok());
        }
        // Takes what the runner left: if the count was refused, that is everything after the first
        // line, since only that has been read.
        const Lines rest = readAll(file);
        EXPECT_TRUE(file.atEnd());
        for (const QString& t : rest.texts)
            EXPECT_FALSE(t.contains(QLatin1Char('\n')));
    }
    EXPECT_EQ(db.readInt("select count(*) from t;").valueOr(-1), 0);
}
