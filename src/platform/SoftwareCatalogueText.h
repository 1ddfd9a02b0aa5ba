// Text helpers shared by the catalogue bodies (no system calls).
#pragma once

#include <QString>
#include <QStringList>

namespace CatalogueText {

// What a panel can show (its description label holds about seven lines of a third of the page);
// the catalogue may hold pages of text for one program.
inline constexpr qsizetype kNameLength = 60;
inline constexpr qsizetype kSummaryLength = 160;
inline constexpr qsizetype kDescriptionLength = 140;
inline constexpr qsizetype kVersionLength = 40;
inline constexpr qsizetype kIconNameLength = 120;

// text on one line, cut to most characters (an ellipsis marks the cut).
QString cut(const QString &text, qsizetype most);
// An AppStream description (markup) as plain text: a paragraph a line, list items bulleted, at
// most most characters. Text that is no such markup loses what looks like tags.
QString plainDescription(const QString &markup, qsizetype most);
// True when the desktop has a menu entry of the program: one of desktopIds (its launchables) or
// id itself when it names a desktop file.
bool isInstalled(const QString &id, const QStringList &desktopIds);

} // namespace CatalogueText
