#pragma once
// The discussion group's join page and the publisher's web address shown in About. Both
// come from build settings; the program only hands them to the desktop's browser.
#include <QString>

class DesktopOpener;

// True when address has the form of a join address of the group service:
// "http://<host>/wpa/qunwpa?idkey=<64 lower-case hex digits>", where <host> is qq.com or
// one of its sub-domains, and nothing else (no user, port, fragment or other parameter).
bool isDiscussionGroupAddress(const QString &address);

// Hands the join address (the build setting unless given) to the desktop's browser.
void openDiscussionGroup(DesktopOpener &opener);
void openDiscussionGroup(DesktopOpener &opener, const QString &address);

// "http://<host>/": the link target and text of the About box.
QString publisherWebAddress(const QString &host);
// The same for the build setting's host.
QString publisherWebAddress();
