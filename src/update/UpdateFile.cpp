#include "update/UpdateFile.h"

#include "update/UpdateStop.h"
#include "update/UpdateTexts.h"

#include <QFileInfo>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool CUpdateFile::open(const QString& path) {
    close();
    m_path = path;
    m_error.clear();
    const QFileInfo info(path);
    if (!info.exists()) {
        m_error = CUpdateTexts::notFound(path);
        return false;
    }
    // Only a regular file can be an update: a FIFO would block the opening
    // until somebody writes to it, a device such as /dev/zero never ends.
    // The file is opened without blocking and then asked what it is, so the
    // name cannot be swapped between the question and the opening.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        m_error = CUpdateTexts::cannotOpen(path);
        return false;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        m_error = CUpdateTexts::notRegular(path);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 ||
        !m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_error = CUpdateTexts::cannotOpen(path);
        return false;
    }
    return true;
}

void CUpdateFile::close() {
    if (m_file.isOpen())
        m_file.close();
    m_buffer.clear();
    m_pos = 0;
    m_oddByte.clear();
    m_eof = false;
    m_readFailed = false;
}

bool CUpdateFile::atEnd() const {
    if (m_pos < m_buffer.size())
        return false;
    // A lone byte left over at the end is half a code unit: nothing more.
    return m_eof || !m_file.isOpen() || m_file.atEnd();
}

bool CUpdateFile::fillBlock() {
    if (m_eof || !m_file.isOpen())
        return false;
    QByteArray bytes = m_oddByte;
    m_oddByte.clear();
    char chunk[kBlockUnits * 2];
    const qint64 got = m_file.read(chunk, sizeof chunk);
    if (got <= 0) {
        // A failing file is read no further. A lone last byte is half a
        // code unit: there is nothing to read from it.
        m_readFailed = got < 0;
        m_eof = true;
        return false;
    }
    bytes.append(chunk, got);
    if (bytes.size() % 2 != 0) {
        m_oddByte = bytes.right(1);
        bytes.chop(1);
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype units = bytes.size() / 2;
    m_buffer.reserve(m_buffer.size() + units);
    for (qsizetype i = 0; i < units; ++i)
        m_buffer.append(QChar(char16_t(p[2 * i] | (p[2 * i + 1] << 8))));
    return true;
}

CUpdateFile::Read CUpdateFile::readLine(QString& line) {
    line.clear();
    m_overlong = false;
    bool overlong = false;
    const bool failedBefore = m_readFailed;
    for (;;) {
        const qsizetype lf = m_buffer.indexOf(QLatin1Char('\n'), m_pos);
        if (lf >= 0) {
            if (!overlong)
                line.append(QStringView(m_buffer).mid(m_pos, lf - m_pos));
            m_pos = lf + 1;
            // The limit holds for the line's last block too.
            if (line.size() > m_maxLineUnits) {
                overlong = true;
                line = QString();
            }
            break;
        }
        if (!overlong)
            line.append(QStringView(m_buffer).mid(m_pos));
        m_buffer.clear();
        m_pos = 0;
        if (line.size() > m_maxLineUnits) {
            // Keep reading to the line's end, but hold none of it.
            overlong = true;
            line = QString();
        }
        // A long line of a big file may take a while: a stop request ends
        // it, and half a line is no statement.
        if (stopRequested()) {
            line.clear();
            return Read::NoLine;
        }
        if (!fillBlock())
            break;
    }
    if (m_readFailed && !failedBefore) {
        line.clear();
        m_error = CUpdateTexts::cannotRead(m_path);
        return Read::Error;
    }
    if (overlong) {
        m_overlong = true;
        m_error = CUpdateTexts::lineTooLong(m_path);
        return Read::Error;
    }
    return line.isEmpty() ? Read::NoLine : Read::Line;
}

int CUpdateFile::countFromText(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c - u'0');
        if (value > qint64(INT_MAX) + 1)
            value = qint64(INT_MAX) + 1; // saturate; the clamp below decides
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

int CUpdateFile::plainCount(QStringView text) {
    if (text.endsWith(u'\r'))
        text.chop(1);
    if (text.isEmpty() || text.size() > kMaxCountDigits)
        return -1;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value > 0 ? value : -1;
}

bool CUpdateFile::isBlank(QStringView line) {
    for (const QChar c : line)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r'))
            return false;
    return true;
}

QByteArray CUpdateFile::encode(const QStringList& lines) {
    QByteArray out;
    auto put = [&out](char16_t u) {
        out.append(char(u & 0xff));
        out.append(char(u >> 8));
    };
    // One reservation for the whole text: reserving line by line would copy
    // it again at every line.
    qsizetype size = 0;
    for (const QString& l : lines)
        size += (l.size() + 1) * 2;
    out.reserve(size);
    for (const QString& l : lines) {
        for (QChar c : l)
            put(c.unicode());
        put(u'\n');
    }
    return out;
}

bool CUpdateFile::stopRequested() const {
    return m_stop ? m_stop->requested() : CUpdateStop::programEnding();
}
