// Telling the user why a site, a search, a file or a program did not open, instead of nothing.
#pragma once

#include "DesktopOpen.h"

class QWidget;

namespace OpenFailure {

// Shows the reason in the program's message box over parent's window; nothing once parent is gone.
DesktopOpen::Failed teller(QWidget *parent);

} // namespace OpenFailure
