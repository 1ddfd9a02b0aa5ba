/*
 * Sets up a test process: points HOME and the XDG folders under a given root, and sets the maker
 * site Endpoints uses.
 */
#include "TestMain.h"

#include "Endpoints.h"

#include <QDir>
#include <QFile>

void qpaIsolateHome(const QString &root)
{
    const struct
    {
        const char *var;
        const char *sub;
    } folders[] = {
        {"HOME", "home"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto &f : folders) {
        const QString path = root + u'/' + QLatin1StringView(f.sub);
        QDir().mkpath(path);
        qputenv(f.var, path.toLocal8Bit());
    }
    // Owner-only permissions (0700), as XDG_RUNTIME_DIR requires.
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void qpaUseTestMakerSite()
{
    Endpoints::setMakerSiteForTest(testMakerSite());
}
