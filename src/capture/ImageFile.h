// Writing capture pictures to files: the suggested time-stamp name, the file type question, the write.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

class QWidget;

namespace ImageFile {

// "yyyy-MM-dd hh-mm-ss-<ms>.png" for the given time, milliseconds without leading zeros.
QString suggestedFileName(const QDateTime &time);
// The user's desktop folder (or pictures, or home when there is none) and the time-stamp name.
QString suggestedFilePath(const QDateTime &time);

// The path a typed name is written to: kept when it ends in a format the writer knows (png, jpg,
// jpeg, bmp, any case), else the chosen type's suffix (png when none) is added, so "会议 v1.2"
// becomes "会议 v1.2.png" rather than a file of type "2".
QString withImageSuffix(const QString &path, const QString &chosenSuffix = QStringLiteral("png"));

// Writes image to path in the format of its suffix; false when nothing was written, *error then
// saying why in the user's words ("保存失败：…"). An existing file is replaced only by a complete
// new one.
bool write(const QImage &image, const QString &path, QString *error = nullptr);

struct SaveResult
{
    enum Outcome { Cancelled, Saved, Failed };
    Outcome outcome = Cancelled;
    QString path; // where it was (or would have been) written
    QString message; // what to tell the user: "已保存到 …" or "保存失败：…"; empty when cancelled
};
// Asks where to save (PNG, JPEG or BMP; the time-stamp name suggested) and writes image there.
SaveResult askAndWrite(QWidget *parent, const QImage &image);

} // namespace ImageFile
