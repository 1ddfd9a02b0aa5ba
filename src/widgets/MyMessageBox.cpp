#include "MyMessageBox.h"

#include "ScreenPosition.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

namespace {
bool s_autoAnswer = false;
QString s_autoButtonText;
} // namespace

MyMessageBox::MyMessageBox(QWidget *parent)
    : m_box(parent)
{
    m_box.setAttribute(Qt::WA_QuitOnClose, false);
}

QPushButton *MyMessageBox::addButton(const QString &text, QMessageBox::ButtonRole role)
{
    return m_box.addButton(text, role);
}

QAbstractButton *MyMessageBox::clickedButton() const
{
    return s_autoAnswer ? m_autoClicked : m_box.clickedButton();
}

void MyMessageBox::showMessage(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    m_box.setIcon(icon);
    m_box.setWindowTitle(title);
    m_box.setText(text);
    placeBox();
    if (s_autoAnswer) {
        shownMessages().append(title + u'|' + text);
        const QList<QAbstractButton *> buttons = m_box.buttons();
        m_autoClicked = buttons.value(0);
        for (QAbstractButton *button : buttons) {
            if (button->text() == s_autoButtonText)
                m_autoClicked = button;
        }
        return;
    }
    m_box.exec();
}

void MyMessageBox::showMessage(QMessageBox::Icon icon, const QString &title, const QString &text,
                               QMessageBox::StandardButtons buttons)
{
    m_box.setStandardButtons(buttons);
    // The toolkit names its standard buttons in English unless its own translation is loaded
    // (which may be missing); they are named in the program's interface language.
    static const struct
    {
        QMessageBox::StandardButton button;
        const char *text;
    } names[] = {{QMessageBox::Ok, QT_TR_NOOP("确定")},
                 {QMessageBox::Cancel, QT_TR_NOOP("取消")},
                 {QMessageBox::Yes, QT_TR_NOOP("是")},
                 {QMessageBox::No, QT_TR_NOOP("否")},
                 {QMessageBox::Close, QT_TR_NOOP("关闭")}};
    for (const auto &name : names) {
        if (QAbstractButton *button = m_box.button(name.button))
            button->setText(tr(name.text));
    }
    showMessage(icon, title, text);
}

void MyMessageBox::placeBox()
{
    // Placed by hand: Qt centres a dialog through the parent's mapToGlobal, which some X11
    // window managers leave at 0,0 for a while after the hidden main window is shown again,
    // and the box would open far from the window it belongs to.
    QRect area;
    if (QWidget *parent = m_box.parentWidget(); parent && parent->window()->isVisible())
        area = parent->window()->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    if (QLayout *layout = m_box.layout())
        layout->activate();
    const QSize size = m_box.sizeHint().expandedTo(m_box.minimumSizeHint());
    m_box.move(ScreenPosition::centredIn(area, size));
}

bool MyMessageBox::confirmDeletion(QWidget *parent, const QString &title, const QString &question)
{
    MyMessageBox box(parent);
    QAbstractButton *remove = box.addButton(tr("删除"), QMessageBox::AcceptRole);
    box.addButton(tr("取消"), QMessageBox::RejectRole);
    box.showMessage(QMessageBox::Question, title, question);
    return box.clickedButton() == remove;
}

void MyMessageBox::setAutoAnswer(bool enabled, const QString &buttonText)
{
    s_autoAnswer = enabled;
    s_autoButtonText = buttonText;
}

QStringList &MyMessageBox::shownMessages()
{
    static QStringList messages;
    return messages;
}
