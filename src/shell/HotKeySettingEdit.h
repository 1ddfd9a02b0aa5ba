// Line edit that captures one key press and makes it a global hot key (show/hide or capture) at
// once, through the program's HotKeys.
#pragma once

#include "HotKeys.h"

#include <QLineEdit>

class HotKeySettingEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit HotKeySettingEdit(QWidget *parent = nullptr);

    // The program's hot keys (the main window's) and which of them the edit sets; until they are
    // given, key presses do nothing. Deleting the capture key turns it off; the show/hide key stays.
    void setHotKeys(HotKeys *keys, HotKeys::Action action)
    {
        m_keys = keys;
        m_action = action;
    }

    // The Qt key code shown (0 for none); the settings dialog sets it when it fills the edit.
    int currentKey() const { return m_currentKey; }
    void setCurrentKey(int qtKey) { m_currentKey = qtKey; }

signals:
    // A pressed key was offered to the system: registered, or refused (then no hot key is left).
    void registrationFinished(bool registered);
    // The pressed key is the program's own other hot key: nothing was released or registered.
    void ownKeyRefused(const QString &message);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Declines input methods, so that Qt switches them off for the window while the edit has focus.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    int m_currentKey = 0;
    HotKeys *m_keys = nullptr;
    HotKeys::Action m_action = HotKeys::ShowHide;
};
