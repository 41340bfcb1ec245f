#include "help/DiscussionGroup.h"

#include "BuildSettings.h"
#include "platform/DesktopOpener.h"

#include <QRegularExpression>
#include <QUrl>

bool isDiscussionGroupAddress(const QString &address)
{
    // Checked on the text, not on a parsed QUrl: QUrl would silently accept and normalise
    // upper-case schemes, default ports and percent-encodings we want to refuse.
    static const QRegularExpression form(QStringLiteral(
        "^http://((?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\\.)*qq\\.com)/wpa/qunwpa\\?idkey=[0-9a-f]{64}$"));
    return form.match(address).hasMatch();
}

void openDiscussionGroup(DesktopOpener &opener, const QString &address)
{
    opener.open(QUrl(address, QUrl::StrictMode));
}

void openDiscussionGroup(DesktopOpener &opener)
{
    openDiscussionGroup(opener, QString::fromUtf8(BuildSettings::QQGroupUrl));
}

QString publisherWebAddress(const QString &host)
{
    return QStringLiteral("http://") + host + QLatin1Char('/');
}

QString publisherWebAddress()
{
    return publisherWebAddress(QString::fromUtf8(BuildSettings::PublisherHost));
}
