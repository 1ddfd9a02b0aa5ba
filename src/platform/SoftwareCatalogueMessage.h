// The catalogue helper's answer on its standard output: one JSON object with a format name and a
// version, read back by the program as untrusted input (the helper runs a library over files of
// the system, and a broken or foreign helper may answer anything).
#pragma once

#include "SoftwareCatalogue.h"

#include <QByteArray>

#include <optional>

namespace CatalogueMessage {

// Far above what the page's few dozen programs take (about 1 KiB each).
inline constexpr qsizetype kMaxBytes = 1024 * 1024;
inline constexpr int kVersion = 1;

QByteArray write(const SoftwareCatalogue::Result &result);

// The answer, or nothing for a message that is malformed, of another format or version, or larger
// than kMaxBytes. At most mostPrograms entries are taken and every text is cut as the catalogue
// cuts it, so a hostile message costs no more than a good one.
std::optional<SoftwareCatalogue::Result> read(const QByteArray &message, qsizetype mostPrograms);

} // namespace CatalogueMessage
