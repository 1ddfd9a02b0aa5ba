// The user's Favorites folder, where Internet Shortcuts to websites are kept.
#pragma once

#include <QString>

namespace KnownFolders {

// The Favorites folder without trailing separator, or an empty string when the system has none.
QString favorites();

// True where the system's browser shows what is in that folder (Windows); elsewhere browsers keep
// bookmarks in their own profiles, which no other program may write.
bool browsersReadFavorites();

} // namespace KnownFolders
