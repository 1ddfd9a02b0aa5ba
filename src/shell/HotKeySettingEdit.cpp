#include "HotKeySettingEdit.h"

#include "ShowHideHotKey.h"

#include <QKeyEvent>

HotKeySettingEdit::HotKeySettingEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // No input method composes in it. Qt's own switching does the rest (see inputMethodQuery):
    // while the edit has focus its window has no input-method context, and the window gets its
    // context back as soon as a field that takes input methods has focus (a second detach and
    // re-attach here would run after Qt's and leave the next field without one).
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhNone);
    // Only a captured key may change the text: no pasting from a menu, no dropped text.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
}

void HotKeySettingEdit::keyPressEvent(QKeyEvent *event)
{
    // Typing never edits the text; only whole keys are taken, whatever modifiers are held.
    event->accept();
    if (!m_keys)
        return;
    const int key = event->key();
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        clear();
        m_currentKey = 0;
        if (m_action == HotKeys::Capture) {
            m_keys->set(HotKeys::Capture, 0);
            emit registrationFinished(true);
        }
        return;
    }
    // The key shown may have been refused (taken by another program); pressing it again retries.
    if (key == m_currentKey && m_keys->isRegistered(m_action))
        return;
    if (!ShowHideHotKey::isUsable(key))
        return;
    // Checked before anything is released: the working key stays, and the user learns which of
    // the program's own keys it is rather than blaming another program.
    const HotKeys::Action other = m_action == HotKeys::ShowHide ? HotKeys::Capture : HotKeys::ShowHide;
    if (key == m_keys->key(other)) {
        emit ownKeyRefused(other == HotKeys::Capture ? tr("该热键已用于截图") : tr("该热键已用于显示/隐藏主窗口"));
        return;
    }
    const bool registered = m_keys->set(m_action, key);
    emit registrationFinished(registered);
    if (!registered)
        return;
    setText(ShowHideHotKey::displayText(key));
    m_currentKey = key;
}

void HotKeySettingEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Composed text would land in the field even with input methods disabled for it.
    event->ignore();
}

QVariant HotKeySettingEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // QLineEdit answers "enabled" whatever the widget attribute says; Qt asks this on every focus
    // change to decide whether the window keeps its input-method context.
    if (query == Qt::ImEnabled)
        return false;
    return QLineEdit::inputMethodQuery(query);
}
