// Backups in a build without libzip: every call says the feature is not in this build.
#include "DataBackup.h"

bool DataBackup::available()
{
    return false;
}

bool DataBackup::write(const QString &, const QString &, const QDateTime &, QString *error)
{
    *error = unavailableText();
    return false;
}

bool DataBackup::check(const QString &, Contents *, QString *error)
{
    *error = unavailableText();
    return false;
}

bool DataBackup::restore(const QString &, const Contents &, const QDateTime &, QString *, QString *error)
{
    *error = unavailableText();
    return false;
}
