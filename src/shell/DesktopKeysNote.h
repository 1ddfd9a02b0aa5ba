// The settings dialog's hot key rows in a Wayland session: the desktop binds the keys, so the key
// fields give way to what the desktop bound (and a button to ask it to change them), or to how to
// bind the keys by hand in the desktop's keyboard settings.
#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;

class DesktopKeysNote : public QWidget
{
    Q_OBJECT

public:
    // replaced: the key fields and their labels, hidden for good.
    DesktopKeysNote(QWidget *parent, const QList<QWidget *> &replaced);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The note and the button in the interface language, after what the desktop bound.
    void refresh();

    QLabel *desktopKeysText_;
    QPushButton *desktopKeysChange_;
};
