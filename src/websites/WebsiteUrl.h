// Which address a click on a website opens, if any.
#pragma once

#include "DesktopOpen.h"

#include <QString>
#include <QUrl>

// The URL to hand to the system for a website's address, or an invalid URL when it must not be
// opened. Addresses from the remote list open only as http, https or ftp. An address the user typed
// opens as typed when it has a scheme, and as a web address (never a local file) when it has none.
QUrl websiteUrlToOpen(const QString &address, bool typedByUser);

struct WebsiteEntry;
// Opens a website as a click on its button does: reports it (websiteReportWord), opens only what
// websiteUrlToOpen allows, and counts the opening for the search box's ranking.
// failed hears why when nothing could open it.
void openWebsite(const WebsiteEntry &entry, bool typedByUser, const DesktopOpen::Failed &failed = {});
// The usage report of an opened website: "wb_" and the name of a built-in or remote one, and
// "wb_personal" for one of the user's own list, whose name is the user's and stays on the machine.
QString websiteReportWord(const WebsiteEntry &entry, bool typedByUser);
// How the usage counts know a website.
QString websiteUsageKey(const QString &address);
