// Anonymous, fire-and-forget report of one user action to the maker's statistics page.
#pragma once

#include <QString>

// Sends "stat.aspx?action=<action>"; nothing is waited for and no answer is read. Nothing is sent
// without a maker's site or while the SendUsageReports setting is off.
void reportAction(const QString &action);
