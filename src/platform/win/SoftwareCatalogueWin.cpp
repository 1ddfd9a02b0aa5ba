// Windows has no package catalogue: the recommendation page offers well-known programs and their
// makers' download pages instead.
#include "SoftwareCatalogue.h"

struct SoftwareCatalogue::Private
{
};

SoftwareCatalogue::Source SoftwareCatalogue::source()
{
    return Source::OfficialPages;
}

SoftwareCatalogue::SoftwareCatalogue(const QString &) {}
SoftwareCatalogue::~SoftwareCatalogue() = default;

SoftwareCatalogue::Result SoftwareCatalogue::lookup(const QList<QStringList> &)
{
    return {};
}

void SoftwareCatalogue::cancel() {}
void SoftwareCatalogue::setHelperForTest(const QString &) {}
