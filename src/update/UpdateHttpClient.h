#pragma once
// The update dialog's HTTP client: one per dialog, used for the check and the download.
// GET blocks the caller in a local event loop that keeps handling all window events, so
// the dialog's Cancel is handled during a transfer and can abort it.
// Settings: User-Agent "PluvexaUpdate", a browser-like Accept header, redirects followed,
// 30 s without data ends a transfer, cookies kept between the requests of one client, no proxy.
#include <QObject>
#include <QPointer>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

class UpdateHttpClient : public QObject {
    Q_OBJECT
public:
    explicit UpdateHttpClient(QObject *parent = nullptr);
    ~UpdateHttpClient() override;

    void setUserAgent(const QByteArray &userAgent) { m_userAgent = userAgent; }
    void setReadTimeout(int milliseconds) { m_readTimeout = milliseconds; }

    // Blocking GET; the body is written to `sink` as it arrives. Raises AppError with the
    // transfer's message on failure, an HTTP error status or abort().
    void get(const QUrl &url, QIODevice &sink);
    // Blocking GET of a text body decoded as UTF-8.
    QString getText(const QUrl &url);

    // True while a request is under way.
    bool connected() const { return !m_reply.isNull(); }
    // Cuts the running transfer (its get() then fails); nothing when idle.
    void disconnect();

signals:
    void workBegin(qint64 expected); // headers received; 0 when the size is unknown
    void work(qint64 count);         // bytes received so far
    void workEnd();

private:
    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_userAgent = "PluvexaUpdate";
    int m_readTimeout = 30000;
};
