// The settings dialog's hot key rows in a Wayland session: the desktop binds the keys, so the key
// fields give way to what the desktop bound (and a button to ask it to change them), or to how to
// bind the keys by hand in the desktop's keyboard settings.
#pragma once

#include <QList>
#include <QWidget>

class HotKeys;
class QLabel;
class QPushButton;

class DesktopKeysNote : public QWidget
{
    Q_OBJECT

public:
    // keys: the program's hot keys, which ask the desktop; replaced: the key fields and their
    // labels, hidden for good.
    DesktopKeysNote(QWidget *parent, HotKeys *keys, const QList<QWidget *> &replaced);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The note and the button in the interface language, after what the desktop bound.
    void refresh();

    HotKeys *m_keys;
    QLabel *desktopKeysText_;
    QPushButton *desktopKeysChange_;
};
