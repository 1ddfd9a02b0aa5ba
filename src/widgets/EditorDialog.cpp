/*
 * Builds the frame shared by the two small editors. The constructor makes the close button, both
 * line edits and the styled confirm button, but adds only the close button to the layout; a
 * subclass makes its captions with makeCaption and places everything with addRows. updateConfirm
 * enables confirm_ only while both fields hold non-blank text, and setName calls it. showEvent
 * centres the dialog over its parent, and changeEvent renames confirm_ after a language change.
 */
#include "EditorDialog.h"

#include "ProgramFont.h"
#include "ScreenPosition.h"
#include "WholeCharacters.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A borderless white field with rounded corners, whose selection shows in darkgray rather than the
// platform's highlight colour.
const QString LineEditStyle = u"QLineEdit {\n     border-width: 0;\n     border-radius: 3px;\n"
                              "     background: white;\n     selection-background-color: darkgray;\n }"_s;
constexpr int kRowSpacing = 10;
constexpr int kConfirmWidth = 70;

} // namespace

EditorDialog::EditorDialog(QWidget *parent, const QString &objectName, const QString &title)
    : FramelessDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setModal(true);
    setWindowFlags(windowFlags() | Qt::Tool);
    setFixedSize(640, 150);
    // The dialog is not visible yet, so setBackgroundImage leaves the picture's decoding to the
    // first Show.
    setBackgroundImage(this, u"bg_mini_dialog.png"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(u"verticalLayout"_s);
    layout->setContentsMargins(12, 4, 4, 16);
    layout->setSpacing(8);
    // The CloseButton type sets its own tool tip again on a language change, so this dialog does
    // not have to; a click rejects the dialog.
    close_ = makeCloseButton(this);
    close_->setFixedSize(28, 24);
    layout->addWidget(close_, 0, Qt::AlignRight | Qt::AlignTop);
    connect(close_, &QToolButton::clicked, this, &QDialog::reject);

    name_ = makeLineEdit(u"name_"_s);
    name_->setCursor(Qt::IBeamCursor);
    url_ = makeLineEdit(u"url_"_s);

    // This is created here but placed by addRows at the end of the second row, after url_.
    confirm_ = new QPushButton(tr("确定"), this);
    confirm_->setObjectName(u"confirm_"_s);
    confirm_->setFlat(true);
    confirm_->setFixedSize(kConfirmWidth, 26);
    QPalette palette = confirm_->palette();
    palette.setColor(QPalette::Button, QColor(252, 111, 103));
    palette.setColor(QPalette::ButtonText, Qt::white);
    // Grey while a field is empty, so the button does not look clickable when it is not.
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(196, 200, 206));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(246, 247, 249));
    confirm_->setPalette(palette);
    confirm_->setFont(ProgramFont::sans(11));
    confirm_->setAutoFillBackground(true);
}

QLineEdit *EditorDialog::makeLineEdit(const QString &objectName)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    // Both fields have a fixed width of 281, so the two rows differ only in what follows the
    // field, and the stretches on either side centre them.
    edit->setFixedSize(281, 24);
    edit->setFrame(false);
    edit->setFont(ProgramFont::sans(10));
    edit->setStyleSheet(LineEditStyle);
    keepStorableLine(edit);
    return edit;
}

QLabel *EditorDialog::makeCaption(const QString &text, const QString &objectName)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(objectName);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    label->setPalette(palette);
    label->setFont(ProgramFont::sans(16));
    return label;
}

void EditorDialog::addRows(QWidget *nameCaption, QWidget *urlCaption)
{
    // This static_cast relies on the constructor having set a QVBoxLayout on this dialog, so
    // addRows must run after construction.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    auto *nameRow = new QHBoxLayout;
    nameRow->setObjectName(u"nameLayout"_s);
    nameRow->setSpacing(kRowSpacing);
    nameRow->addStretch(1);
    nameRow->addWidget(nameCaption);
    nameRow->addWidget(name_);
    // Keeps the two line edits above each other: the confirm button's width on the row below.
    nameRow->addSpacing(kRowSpacing + kConfirmWidth);
    nameRow->addStretch(1);
    layout->addLayout(nameRow);

    auto *urlRow = new QHBoxLayout;
    urlRow->setObjectName(u"pathLayout"_s);
    urlRow->setSpacing(kRowSpacing);
    urlRow->addStretch(1);
    urlRow->addWidget(urlCaption);
    urlRow->addWidget(url_);
    urlRow->addWidget(confirm_);
    urlRow->addStretch(1);
    layout->addLayout(urlRow);
    // The trailing stretch takes any spare height, which keeps both rows up under the close button
    // instead of spreading them down the dialog.
    layout->addStretch(1);
}

void EditorDialog::updateConfirm()
{
    // Blanks alone would make an invisible button.
    const bool complete = !name_->text().trimmed().isEmpty() && !url_->text().trimmed().isEmpty();
    // For example, with name "Foo" and url "   ", complete is false: the button takes the grey
    // Disabled colours and the arrow cursor.
    confirm_->setEnabled(complete);
    confirm_->setCursor(complete ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void EditorDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        confirm_->setText(tr("确定"));
    FramelessDialog::changeEvent(event);
}

void EditorDialog::showEvent(QShowEvent *event)
{
    if (QWidget *owner = parentWidget())
        move(ScreenPosition::centredOver(owner, size()));
    FramelessDialog::showEvent(event);
}

QString EditorDialog::name() const
{
    // Returns the text as typed, untrimmed, although updateConfirm judges it trimmed.
    return name_->text();
}

void EditorDialog::setName(const QString &name)
{
    name_->setText(name);
    // Re-evaluates confirm_ at once, so that, for example, setName("") disables the button
    // straight away.
    updateConfirm();
}
