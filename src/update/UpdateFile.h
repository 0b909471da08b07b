#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>

class CUpdateStop;

// Reader of a database update file: UTF-16 little-endian code units without
// a byte-order mark, lines ended by LF (a CR before it stays in the line),
// line 1 the statement count, then one SQL statement per line. The file
// comes from outside, so nothing in it may crash the reader: a trailing odd
// byte is dropped, NUL and unpaired surrogates are just characters, and a
// line longer than the reader will hold is skipped as a memory error.
class CUpdateFile {
public:
    static constexpr int kBlockUnits = 128;
    static constexpr qsizetype kMaxLineUnits = qsizetype(16) * 1024 * 1024;

    enum class Read {
        Line,   // a non-empty line
        NoLine, // an empty line, or the end of the file
        Error,  // a read error or an overlong line: see errorText()
    };

    CUpdateFile() = default;
    CUpdateFile(const CUpdateFile&) = delete;
    CUpdateFile& operator=(const CUpdateFile&) = delete;

    // False when the file cannot be opened for reading; errorText() says why.
    bool open(const QString& path);
    // Lines longer than this are skipped as a memory error.
    void setMaxLineUnits(qsizetype units) { m_maxLineUnits = units; }
    // The request that cuts a long line short; none but the program's end
    // unless set. The stop must outlive the reading.
    void setStop(const CUpdateStop& stop) { m_stop = &stop; }
    bool stopRequested() const;
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_path; }

    // Reads up to and past the next LF. An empty line reads as NoLine, the
    // same as the end of the file; the next call goes on after it.
    Read readLine(QString& line);
    // True once nothing is left to read (also after a read error, since a
    // failing file is read no further).
    bool atEnd() const;
    // The Russian text of the last open or read failure, naming the file.
    QString errorText() const { return m_error; }
    // The last Error was a line too long to hold, not a failing file: the
    // lines after it can still be read.
    bool overlong() const { return m_overlong; }

    // Line 1 as the handheld's wide-text-to-integer conversion reads it:
    // leading white space, an optional sign, decimal digits, the rest
    // ignored; 0 when there are no digits. Clamped to the int range.
    static int countFromText(QStringView text);
    // Line 1 as this reader takes it: a plain decimal of one to kMaxCountDigits
    // digits and nothing else (a CR before the LF aside), not 0; -1 for
    // anything else, which marks a damaged file: a sign, blanks, an exponent,
    // trailing text, or a CR that ended lines on its own.
    static constexpr int kMaxCountDigits = 9;
    static int plainCount(QStringView text);
    // A line of nothing but blanks (a CR before the LF included) holds no
    // statement: it is skipped and not counted.
    static bool isBlank(QStringView line);
    // The file form of lines: each followed by LF, UTF-16 little-endian.
    static QByteArray encode(const QStringList& lines);

private:
    // Appends the next block to the buffer; false at the end or on error.
    bool fillBlock();

    QFile m_file;
    QString m_path;
    qsizetype m_maxLineUnits = kMaxLineUnits;
    const CUpdateStop* m_stop = nullptr;
    QString m_buffer;
    qsizetype m_pos = 0;
    QByteArray m_oddByte;
    bool m_eof = false;
    bool m_readFailed = false;
    bool m_overlong = false;
    QString m_error;
};
