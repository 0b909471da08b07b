#pragma once

#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>

// The HTML viewer of a dialog: shows a short HTML text, then navigates to an
// address and shows the picture that comes back in its place. A failed, slow
// or unusable answer is shown inside the viewer as a message that never
// names the address (which may carry a service key). Links are not acted on.
class CHtmlView : public QLabel {
    Q_OBJECT
public:
    enum State { Empty, Text, Loading, Picture, Failed };

    static constexpr int kDefaultTimeoutMs = 20000;
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

    explicit CHtmlView(QWidget* parent);
    ~CHtmlView() override;

    // The time a navigation may take before it counts as failed, for
    // viewers made later (tests shorten it).
    static void setDefaultTimeoutMs(int ms);

    // The viewer's text messages: empty it, add HTML, end of the source.
    void clearSource();
    void addText(const QString& html);
    void endOfSource();
    // Fetches the address; the text stays until the answer is in. A newer
    // navigation drops the one still under way.
    void navigate(const QUrl& url);
    // Shows a message of the program's own in place of the content.
    void showMessage(const QString& text);

    State state() const { return m_state; }
    QImage picture() const { return m_picture; }
    bool isLoading() const { return m_reply != nullptr; }

signals:
    // A navigation ended: with a picture, or with its message shown.
    void navigated(bool ok);

private:
    void dropReply();
    void finished();
    void fail(const QString& text);

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timeout;
    int m_timeoutMs;
    bool m_timedOut = false;
    bool m_tooLarge = false;
    QString m_source;
    QImage m_picture;
    State m_state = Empty;
};
