// qpa-catalogue: reads the system's software catalogue for the recommendation page and exits.
//   qpa-catalogue [--folder FOLDER] [--locale LOCALE] IDS...
// Each IDS is one program's AppStream ids, comma-separated, the first the catalogue knows winning.
// The answer (SoftwareCatalogueMessage) goes to standard output. A process of its own, so that
// the tens of megabytes a catalogue read leaves behind go when it ends, not when the program does.
#include "AppStreamReader.h"
#include "SoftwareCatalogueMessage.h"

#include <QList>
#include <QStringList>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QString folder;
    QByteArray locale = "zh_CN";
    QList<QStringList> programs;
    for (int i = 1; i < argc; ++i) {
        if ((std::strcmp(argv[i], "--folder") == 0 || std::strcmp(argv[i], "--locale") == 0) && i + 1 < argc) {
            const bool isFolder = argv[i][2] == 'f';
            ++i;
            if (isFolder)
                folder = QString::fromLocal8Bit(argv[i]);
            else
                locale = argv[i];
            continue;
        }
        programs.append(QString::fromUtf8(argv[i]).split(u',', Qt::SkipEmptyParts));
    }
    const QByteArray message = CatalogueMessage::write(readAppStreamCatalogue(folder, locale, programs));
    const bool written = std::fwrite(message.constData(), 1, size_t(message.size()), stdout) == size_t(message.size());
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
