#include "ProgramEditorDialog.h"

#include "ButtonStyle.h"
#include "FileDialogs.h"
#include "MyMessageBox.h"
#include "ProgramEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Both captions take this width, so that the two line edits stand above each other.
constexpr int kCaptionWidth = 89;
} // namespace

ProgramEditorDialog::ProgramEditorDialog(QWidget *parent)
    : EditorDialog(parent, u"ProgramEditorDialog"_s, tr("编辑程序"))
{
    name_->setMaxLength(256);
    url_->setPlaceholderText(tr("点击\"文件路径\"浏览文件"));
    QLabel *label = makeCaption(tr("文件名称:"), u"label"_s);
    label->setFixedWidth(kCaptionWidth);

    browseProgram_ = new QToolButton(this);
    browseProgram_->setObjectName(u"browseProgram_"_s);
    browseProgram_->setText(tr("文件路径:"));
    browseProgram_->setFixedSize(kCaptionWidth, 28);
    browseProgram_->setAutoRaise(true);
    browseProgram_->setFont(label->font());
    browseProgram_->setStyleSheet(
        ButtonStyle::highlighted(u"QToolButton"_s, u"7, 101, 145"_s, u"7, 101, 145"_s, false, u"color: white;"_s));
    addRows(label, browseProgram_);

    connect(browseProgram_, &QToolButton::clicked, this, &ProgramEditorDialog::onBrowse);
    connect(confirm_, &QPushButton::clicked, this, &ProgramEditorDialog::onConfirm);
    connect(name_, &QLineEdit::textEdited, this, &ProgramEditorDialog::onTextEdited);
    connect(url_, &QLineEdit::textEdited, this, &ProgramEditorDialog::onTextEdited);
    updateConfirm();
}

QString ProgramEditorDialog::path() const
{
    return url_->text();
}

void ProgramEditorDialog::setPath(const QString &path)
{
    url_->setText(path);
    updateConfirm();
}

bool ProgramEditorDialog::isUsablePath(const QString &path)
{
    // Absolute, so the entry opens the same thing whatever folder the program starts in; a
    // folder is fine too (it opens in the file manager).
    return QDir::isAbsolutePath(path) && QFileInfo::exists(path);
}

void ProgramEditorDialog::onConfirm()
{
    if (isUsablePath(url_->text())) {
        accept();
        return;
    }
    MyMessageBox box(this);
    box.showMessage(QMessageBox::Critical, tr("错误"), tr("请指定一个有效的文件路径！"), QMessageBox::Ok);
    updateConfirm();
}

void ProgramEditorDialog::onBrowse()
{
    const QString caption = tr("选择文件/程序");
    // Opens where the last file was chosen in this run, at first in the home folder.
    static QString lastFolder;
    const QString file = FileDialogs::openFileName(this, caption, lastFolder);
    if (file.isEmpty())
        return;
    lastFolder = QFileInfo(file).absolutePath();
    url_->setText(file);
    if (name_->text().isEmpty())
        name_->setText(defaultProgramName(file));
    updateConfirm();
}

void ProgramEditorDialog::onTextEdited(const QString &)
{
    updateConfirm();
}
