#include "ProgramEditorDialog.h"

#include "ButtonStyle.h"
#include "FileDialogs.h"
#include "MyMessageBox.h"
#include "ProgramEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Both captions take at least this width, so that the two line edits stand above each other.
constexpr int kCaptionWidth = 89;
} // namespace

ProgramEditorDialog::ProgramEditorDialog(QWidget *parent)
    : EditorDialog(parent, u"ProgramEditorDialog"_s, tr("编辑程序"))
{
    name_->setMaxLength(256);
    url_->setPlaceholderText(tr("点击\"文件路径\"浏览文件"));
    QLabel *label = makeCaption(tr("文件名称:"), u"label"_s);

    browseProgram_ = new QToolButton(this);
    browseProgram_->setObjectName(u"browseProgram_"_s);
    browseProgram_->setText(tr("文件路径:"));
    browseProgram_->setAutoRaise(true);
    browseProgram_->setFont(label->font());
    // As wide and high as the longer caption needs in the interface language's font.
    const QFontMetrics metrics(label->font());
    const int width = std::max(
        {kCaptionWidth, label->sizeHint().width(), metrics.horizontalAdvance(browseProgram_->text()) + 8});
    label->setFixedWidth(width);
    // The Chinese face of the text, not the first family's, decides the height.
    const int height = std::max(metrics.boundingRect(browseProgram_->text()).height(), metrics.height());
    browseProgram_->setFixedSize(width, std::max(28, height + 2));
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
