// Windows body: the shell's Favorites folder.
#include "FavoritesFolder.h"

#include <QDir>

#include <windows.h>

#include <shlobj.h>

namespace KnownFolders {

QString favorites()
{
    wchar_t buffer[MAX_PATH] = {};
    // A failure gives an empty string; FALSE tells the shell not to create the folder when it is
    // missing.
    if (!SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_FAVORITES, FALSE))
        return QString();
    // cleanPath also turns the backslashes into slashes.
    return QDir::cleanPath(QString::fromWCharArray(buffer));
}

bool browsersReadFavorites()
{
    return true;
}

} // namespace KnownFolders
