// A build without libappstream (or a system that has no package catalogue): nothing to look up.
#include "SoftwareCatalogue.h"

struct SoftwareCatalogue::Private
{
};

SoftwareCatalogue::Source SoftwareCatalogue::source()
{
    return Source::Nothing;
}

SoftwareCatalogue::SoftwareCatalogue(const QString &) {}
SoftwareCatalogue::~SoftwareCatalogue() = default;

SoftwareCatalogue::Result SoftwareCatalogue::lookup(const QList<QStringList> &)
{
    return {};
}

void SoftwareCatalogue::cancel() {}
void SoftwareCatalogue::setHelperForTest(const QString &) {}
