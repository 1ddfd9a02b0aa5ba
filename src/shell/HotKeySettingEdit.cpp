#include "HotKeySettingEdit.h"

#include "HotKeys.h"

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

HotKeys *HotKeySettingEdit::keys()
{
    if (!m_keys)
        m_keys = new HotKeys(nullptr, this);
    return m_keys;
}

void HotKeySettingEdit::keyPressEvent(QKeyEvent *event)
{
    // Typing never edits the text; only whole keys are taken, whatever modifiers are held.
    event->accept();
    const int key = event->key();
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        clear();
        m_currentKey = 0;
        if (m_purpose == ShowHideHotKey::Capture) {
            keys()->clearCapture();
            emit registrationFinished(true);
        }
        return;
    }
    // The key shown may have been refused (taken by another program); pressing it again retries.
    if (key == m_currentKey && keys()->isRegistered(m_purpose))
        return;
    if (!ShowHideHotKey::isUsable(key))
        return;
    // Checked before anything is released: the working key stays, and the user learns which of
    // the program's own keys it is rather than blaming another program.
    const ShowHideHotKey::Purpose other = m_purpose == ShowHideHotKey::ShowHide ? ShowHideHotKey::Capture
                                                                                : ShowHideHotKey::ShowHide;
    if (key == ShowHideHotKey::storedKey(other)) {
        emit ownKeyRefused(other == ShowHideHotKey::Capture ? tr("该热键已用于截图")
                                                            : tr("该热键已用于显示/隐藏主窗口"));
        return;
    }
    const bool registered = keys()->change(m_purpose, key);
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
