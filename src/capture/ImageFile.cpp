#include "ImageFile.h"

#include "DataFile.h"
#include "FileDialogs.h"
#include "KnownFolders.h"
#include "MyMessageBox.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace ImageFile {

namespace {

const QStringList kWritable = {u"png"_s, u"jpg"_s, u"jpeg"_s, u"bmp"_s};

// The file dialog's types; the pattern stays out of the translated text, as the chosen suffix is
// read back from it.
QString imageFilter()
{
    //: %1 is a file name pattern such as *.png
    const QString name = QCoreApplication::translate("ImageFile", "图像文件 (%1)");
    return QStringList{name.arg(u"*.png"_s), name.arg(u"*.jpg"_s), name.arg(u"*.bmp"_s)}.join(u";;"_s);
}

// "图像文件 (*.jpg)" -> "jpg"; png when the filter names nothing.
QString suffixOfFilter(const QString &filter)
{
    const QRegularExpressionMatch match = QRegularExpression(u"\\*\\.(\\w+)"_s).match(filter);
    return match.hasMatch() ? match.captured(1) : u"png"_s;
}

} // namespace

QString suggestedFileName(const QDateTime &time)
{
    // Qt 6's "z" would write 005 and 05; the name carries 5 and 50.
    return time.toString(u"yyyy-MM-dd hh-mm-ss-"_s) + QString::number(time.time().msec()) + u".png"_s;
}

QString suggestedFilePath(const QDateTime &time)
{
    QString folder = KnownFolders::desktop();
    if (!QFileInfo(folder).isDir() || folder == QDir::homePath()) {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
            folder = pictures;
        else if (!QFileInfo(folder).isDir())
            folder = QDir::homePath();
    }
    return QDir(folder).filePath(suggestedFileName(time));
}

QString withImageSuffix(const QString &path, const QString &chosenSuffix)
{
    // Only the last dot counts, and only in the file's own name: "v1.2" or "报告.终稿" is no type.
    if (kWritable.contains(QFileInfo(path).suffix().toLower()))
        return path;
    const QString suffix = kWritable.contains(chosenSuffix.toLower()) ? chosenSuffix.toLower() : u"png"_s;
    return path + u'.' + suffix;
}

bool write(const QImage &image, const QString &path, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (image.isNull())
        return fail(QCoreApplication::translate("ImageFile", "保存失败：没有选中的图像"));
    const QFileInfo info(path);
    const QByteArray format = info.suffix().toLower().toLatin1();
    if (!kWritable.contains(QString::fromLatin1(format)) || !QImageWriter::supportedImageFormats().contains(format))
        return fail(QCoreApplication::translate("ImageFile", "保存失败：不支持的图像格式"));
    // A name of dots only would be a hidden file ("....png") nobody finds again.
    if (info.completeBaseName().count(u'.') == info.completeBaseName().size())
        return fail(QCoreApplication::translate("ImageFile", "保存失败：文件名无效"));
    if (!info.absoluteDir().exists())
        return fail(QCoreApplication::translate("ImageFile", "保存失败：文件夹不存在"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Quality 100 is the best JPEG; for PNG it would mean no compression at all (25 times larger).
    if (format == "jpg" || format == "jpeg")
        writer.setQuality(100);
    if (!writer.write(image))
        return fail(QCoreApplication::translate("ImageFile", "保存失败：%1").arg(writer.errorString()));
    // Written aside and renamed, so a failed write (a full disk too) never leaves a broken file
    // in place of an old one.
    QString reason;
    if (!DataFile::writeAtomically(path, bytes, &reason, DataFile::Access::UsersOwn))
        return fail(DataFile::saveFailureMessage(reason));
    return true;
}

SaveResult askAndWrite(QWidget *parent, const QImage &image)
{
    QString selectedFilter;
    const QString answer = FileDialogs::saveFileName(parent, QCoreApplication::translate("ImageFile", "保存图片"),
                                                     suggestedFilePath(QDateTime::currentDateTime()), imageFilter(),
                                                     &selectedFilter);
    SaveResult result;
    if (answer.isEmpty())
        return result;
    result.path = withImageSuffix(answer, suffixOfFilter(selectedFilter));
    // Replacing a link writes the file it leads to: the question names that file.
    const QFileInfo chosen(result.path);
    if (chosen.isSymLink()) {
        const QString target = QDir::toNativeSeparators(
            chosen.canonicalFilePath().isEmpty() ? chosen.symLinkTarget() : chosen.canonicalFilePath());
        MyMessageBox box(parent);
        QAbstractButton *replace = box.addButton(QCoreApplication::translate("ImageFile", "替换"),
                                                 QMessageBox::AcceptRole);
        box.addButton(QCoreApplication::translate("ImageFile", "取消"), QMessageBox::RejectRole);
        box.showMessage(QMessageBox::Question, QCoreApplication::translate("ImageFile", "保存图片"),
                        QCoreApplication::translate("ImageFile", "%1 是指向 %2 的链接，替换它将改写 %2。要替换 %2 吗？")
                            .arg(QDir::toNativeSeparators(result.path), target));
        if (box.clickedButton() != replace)
            return result;
    }
    if (write(image, result.path, &result.message)) {
        result.outcome = SaveResult::Saved;
        result.message
            = QCoreApplication::translate("ImageFile", "已保存到 %1").arg(QDir::toNativeSeparators(result.path));
    } else {
        result.outcome = SaveResult::Failed;
    }
    return result;
}

} // namespace ImageFile
