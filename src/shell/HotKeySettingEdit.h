// Line edit that captures one key press and makes it a global hot key (show/hide by default, or
// the capture key) at once.
#pragma once

#include "ShowHideHotKey.h"

#include <QLineEdit>

class HotKeys;

class HotKeySettingEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit HotKeySettingEdit(QWidget *parent = nullptr);

    // The owner of the program's hot keys (the main window's); without one the edit registers keys
    // for no window.
    void setHotKeys(HotKeys *keys) { m_keys = keys; }
    // Which hot key the edit sets. Deleting the capture key turns it off; the show/hide key stays.
    void setPurpose(ShowHideHotKey::Purpose purpose) { m_purpose = purpose; }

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
    HotKeys *keys();

    int m_currentKey = 0;
    HotKeys *m_keys = nullptr;
    ShowHideHotKey::Purpose m_purpose = ShowHideHotKey::ShowHide;
};
