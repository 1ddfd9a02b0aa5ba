// File dialogs opened at a size where their columns fit, in a folder that makes sense.
#pragma once

#include <QLocale>
#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace FileDialogs {

// Answers in place of a dialog: given the parent, the caption, the starting folder (open) or the
// suggested path (save) and the filter (empty for open), it returns the chosen path, empty when
// cancelled, and may set *selectedFilter (null for open).
using Answerer = std::function<QString(QWidget *parent, const QString &caption, const QString &start,
                                       const QString &filter, QString *selectedFilter)>;
// Tests answer without a dialog; an empty answerer brings the dialogs back.
void setAnswererForTest(Answerer answerer);

// An existing file to open, starting in folder (the home folder when empty or gone).
QString openFileName(QWidget *parent, const QString &caption, const QString &folder);

// An existing folder, starting in folder (the home folder when empty or gone).
QString folderName(QWidget *parent, const QString &caption, const QString &folder);

// Qt's own dialog (where the desktop offers none) in the interface language: its type column
// (the MIME types' names follow the default locale) and its date column (Qt writes it in the
// system's). Restores the default locale when the returned object goes.
class InterfaceLocale
{
public:
    explicit InterfaceLocale(QFileDialog &dialog);
    ~InterfaceLocale();
    InterfaceLocale(const InterfaceLocale &) = delete;
    InterfaceLocale &operator=(const InterfaceLocale &) = delete;

private:
    QLocale m_before;
};

// A file name to save to; suggested is a path, filter and selectedFilter as for QFileDialog.
QString saveFileName(QWidget *parent, const QString &caption, const QString &suggested, const QString &filter,
                     QString *selectedFilter);

} // namespace FileDialogs
