// The AppStream catalogue as libappstream reads it; linked into the catalogue helper only, so that
// libappstream and the GLib, curl, libxml and systemd it brings never enter the program.
#pragma once

#include "SoftwareCatalogue.h"

#include <QByteArray>

// folder: a catalogue folder (xml/, icons/) instead of the system's; locale: the texts' language.
// Blocking: the first read of a large catalogue builds its cache (seconds).
SoftwareCatalogue::Result readAppStreamCatalogue(const QString &folder, const QByteArray &locale,
                                                 const QList<QStringList> &programs);
