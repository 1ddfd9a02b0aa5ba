// The AppStream catalogue through the qpa_appstream module beside the executable, loaded on the
// first lookup: libappstream brings about thirty libraries (GLib, curl, libxml, systemd…) that
// would otherwise be mapped at every login for a page most starts never show.
#include "SoftwareCatalogue.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

struct Module
{
    void *(*open)() = nullptr;
    void (*cancel)(void *) = nullptr;
    void (*close)(void *) = nullptr;
    void (*lookup)(void *, const QString *, const QList<QStringList> *, SoftwareCatalogue::Result *) = nullptr;
};

// Loaded once and kept: unloading GLib is not safe.
const Module *module()
{
    static QMutex mutex;
    static Module loaded;
    static bool tried = false;
    QMutexLocker locker(&mutex);
    if (!std::exchange(tried, true)) {
        QLibrary library(QCoreApplication::applicationDirPath() + u"/qpa_appstream"_s);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        Module found;
        found.open = reinterpret_cast<decltype(found.open)>(library.resolve("qpaCatalogueOpen"));
        found.cancel = reinterpret_cast<decltype(found.cancel)>(library.resolve("qpaCatalogueCancel"));
        found.close = reinterpret_cast<decltype(found.close)>(library.resolve("qpaCatalogueClose"));
        found.lookup = reinterpret_cast<decltype(found.lookup)>(library.resolve("qpaCatalogueLookup"));
        if (found.open && found.cancel && found.close && found.lookup)
            loaded = found;
    }
    return loaded.lookup ? &loaded : nullptr;
}

} // namespace

struct SoftwareCatalogue::Private
{
    QString folder;
    QMutex mutex;
    // The module's cancellation handle, made by the first lookup; a cancel before it is kept here.
    void *handle = nullptr;
    std::atomic_bool cancelled = false;
};

SoftwareCatalogue::Source SoftwareCatalogue::source()
{
    return Source::SystemCatalogue;
}

SoftwareCatalogue::SoftwareCatalogue(const QString &privateFolder)
    : d(std::make_unique<Private>())
{
    d->folder = privateFolder;
}

SoftwareCatalogue::~SoftwareCatalogue()
{
    if (d->handle)
        module()->close(d->handle);
}

void SoftwareCatalogue::cancel()
{
    QMutexLocker locker(&d->mutex);
    d->cancelled = true;
    if (d->handle)
        module()->cancel(d->handle);
}

SoftwareCatalogue::Result SoftwareCatalogue::lookup(const QList<QStringList> &programs)
{
    // Without the module (libappstream missing at run time) the system has no catalogue to us.
    const Module *catalogue = module();
    if (!catalogue || d->cancelled)
        return {};
    {
        QMutexLocker locker(&d->mutex);
        if (!d->handle)
            d->handle = catalogue->open();
        if (d->cancelled)
            catalogue->cancel(d->handle);
    }
    Result result;
    catalogue->lookup(d->handle, &d->folder, &programs, &result);
    return result;
}
