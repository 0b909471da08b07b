/*
 * Shows HTML text, a fetched picture or a message in one label, with at most one request under
 * way. navigate() starts the request and its timer; the time and size limits only set a flag and
 * abort, so those endings reach finished() too, which turns flag, error or data into a message or
 * a picture and then emits navigated(). A request dropped for a newer one, a message or
 * destruction ends without that signal.
 */
#include "map/HtmlView.h"

#include "map/MapTexts.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
int g_defaultTimeoutMs = CHtmlView::kDefaultTimeoutMs;
}

CHtmlView::CHtmlView(QWidget* parent) : QLabel(parent), m_timeoutMs(g_defaultTimeoutMs) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setOpenExternalLinks(false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        if (!m_reply)
            return;
        // Set before abort(), which emits the finished signal at once: finished() reads the flag
        // to choose its message.
        m_timedOut = true;
        m_reply->abort();
    });
}

CHtmlView::~CHtmlView() {
    dropReply();
}

void CHtmlView::setDefaultTimeoutMs(int ms) {
    g_defaultTimeoutMs = ms;
}

void CHtmlView::clearSource() {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_source.clear();
    m_picture = QImage();
    setText(QString());
    m_state = Empty;
}

void CHtmlView::addText(const QString& html) {
    m_source += html;
}

void CHtmlView::endOfSource() {
    // The text collected by addText() reaches the label only here, so half-built HTML is not
    // shown.
    setText(m_source);
    m_state = Text;
}

void CHtmlView::showMessage(const QString& text) {
    dropReply();
    m_picture = QImage();
    // A message stands in the middle of the viewer, in the viewer's font.
    setAlignment(Qt::AlignCenter);
    setText(QStringLiteral("<html><body>") + text.toHtmlEscaped() +
            QStringLiteral("</body></html>"));
    m_state = Failed;
}

void CHtmlView::dropReply() {
    m_timeout.stop();
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    // Cleared, and the signals cut, before abort(): its finished signal would otherwise run
    // finished() and report a navigation that was given up.
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void CHtmlView::navigate(const QUrl& url) {
    dropReply();
    if (!url.isValid())
        return;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Zorvik"));
    m_timedOut = false;
    m_tooLarge = false;
    m_state = Loading;
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::finished, this, &CHtmlView::finished);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        // Exactly 8388608 bytes still pass; one more ends the download.
        if (received > kMaxBytes && m_reply) {
            m_tooLarge = true;
            m_reply->abort();
        }
    });
    m_timeout.start(m_timeoutMs);
}

void CHtmlView::finished() {
    QNetworkReply* reply = m_reply;
    if (!reply || sender() != reply)
        return;
    m_timeout.stop();
    m_reply = nullptr;
    // Deletion waits for the event loop: the reply is still emitting this signal and is read
    // below.
    reply->deleteLater();

    // The reply's own error text names the whole address, key and all:
    // only the program's own texts are shown.
    if (m_timedOut)
        return fail(QString::fromUtf8(MapTexts::kTimedOut));
    if (m_tooLarge)
        return fail(QString::fromUtf8(MapTexts::kTooLarge));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() != QNetworkReply::NoError) {
        // A 404 shows the server message with that number. An unresolved host has no status, and a
        // 200 cut off midway is below 300, so both count as no connection.
        if (status.isValid() && status.toInt() >= 300)
            return fail(QString::fromUtf8(MapTexts::kServerError).arg(status.toInt()));
        return fail(QString::fromUtf8(MapTexts::kNoConnection));
    }
    QImage image;
    if (!image.loadFromData(reply->readAll()))
        return fail(QString::fromUtf8(MapTexts::kNotAnImage));
    m_picture = image;
    setPixmap(QPixmap::fromImage(image));
    m_state = Picture;
    emit navigated(true);
}

void CHtmlView::fail(const QString& text) {
    showMessage(text);
    emit navigated(false);
}
