/*
 * Runs blocking HTTP GETs for the update dialog. get() starts a reply on the client's manager and
 * then spins a local event loop until it finishes, copying each arriving chunk into the caller's
 * sink and emitting workBegin, work and workEnd for the progress bar. m_reply points at the
 * running reply so that disconnect(), called from an event handled inside that loop, can abort it;
 * get() clears it on each return path. getText is get() into an in-memory buffer.
 */
#include "update/UpdateHttpClient.h"

#include "platform/AppError.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

UpdateHttpClient::UpdateHttpClient(QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    // The jar belongs to the manager, so cookies set by the check's reply are sent again with the
    // package download made by the same client.
    m_manager->setCookieJar(new QNetworkCookieJar(m_manager));
    m_manager->setProxy(QNetworkProxy::NoProxy);
}

UpdateHttpClient::~UpdateHttpClient()
{
    disconnect();
}

void UpdateHttpClient::get(const QUrl &url, QIODevice &sink)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A transfer that receives no data for this many milliseconds (30000 by default) is aborted
    // and get() fails.
    request.setTransferTimeout(m_readTimeout);

    // The reply is deleted when get() returns or throws; the QPointer m_reply then reads null.
    std::unique_ptr<QNetworkReply> reply(m_manager->get(request));
    m_reply = reply.get();
    QNetworkReply *r = reply.get();

    bool begun = false;
    QString writeError;
    auto begin = [&] {
        if (begun)
            return;
        begun = true;
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        emit workBegin(length.isValid() ? length.toLongLong() : 0);
    };
    qint64 received = 0;
    auto drain = [&] {
        // Redirect replies carry their own body; only the final one is kept.
        const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status < 400) {
            r->readAll();
            return;
        }
        begin();
        const QByteArray chunk = r->readAll();
        if (chunk.isEmpty())
            return;
        // A short write keeps the sink's first message and aborts the reply; abort() makes
        // finished fire, so the loop ends and that message is raised instead of the reply's own.
        if (sink.write(chunk) != chunk.size() && writeError.isEmpty()) {
            writeError = sink.errorString();
            r->abort();
            return;
        }
        received += chunk.size();
        emit work(received);
    };
    QEventLoop loop;
    connect(r, &QNetworkReply::readyRead, &loop, drain);
    connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that had already finished before the connections were made would never emit
    // finished, so the loop is skipped.
    if (!r->isFinished())
        loop.exec();
    if (!writeError.isEmpty()) {
        m_reply.clear();
        throw AppError(writeError);
    }
    // Reads bytes still buffered when finished fired, and sends workBegin for an empty body; a
    // failed reply writes nothing more.
    if (r->error() == QNetworkReply::NoError)
        drain();
    m_reply.clear();
    // workEnd is sent only when workBegin was.
    if (begun)
        emit workEnd();
    if (r->error() != QNetworkReply::NoError)
        throw AppError(r->errorString());
}

QString UpdateHttpClient::getText(const QUrl &url)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    get(url, buffer);
    return QString::fromUtf8(buffer.data());
}

void UpdateHttpClient::disconnect()
{
    if (m_reply)
        m_reply->abort();
}
