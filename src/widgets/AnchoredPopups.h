// Pop-ups placed from their owner's window geometry. Qt places a combo box's list and a
// completer's list through the owner's mapToGlobal, which some X11 window managers leave at 0,0
// for a while after a hidden window is shown again (see ScreenPosition): the list then opens in
// the screen's corner, far from its box.
#pragma once

#include <QComboBox>

namespace AnchoredPopups {

// Moves popup (a window) by the distance between where owner is and where Qt took it to be.
void correct(QWidget *popup, const QWidget *owner);
// Corrects popup each time it is shown (a completer's list).
void follow(QWidget *popup, const QWidget *owner);

} // namespace AnchoredPopups

// A combo box whose list opens at the box.
class AnchoredComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override;
};
