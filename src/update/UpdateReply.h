#pragma once
// The publisher's answer to an update check, as text fields.
//
// Wire format: only the text before the first "@@@@" counts (none: no fields); every CR LF
// becomes "|"; the text is split at every "|" (empty fields count); a field that begins
// with '"' is a quoted string ("" inside stands for one quote). Field 1 is the newest
// version, field 2 the package address, fields 3.. the what's-new lines.
#include <QString>
#include <QStringList>
#include "platform/TextTrim.h"

// The reply's fields, in order, as the wire format gives them.
QStringList splitUpdateReply(const QString &reply);

// True when the server's version, read as a decimal number, is strictly greater than
// `appVersion`. Raises AppError when the server's version is not a number.
bool isNewerVersion(const QString &serverVersion, const QString &appVersion);

// Percent-encodes the characters that may not stand in an address; a plain address is
// returned unchanged.
QString encodeUrl(const QString &address);
