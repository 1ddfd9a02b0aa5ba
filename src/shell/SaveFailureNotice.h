// Tells the user of a data file that could not be saved (DataFile's reporter), in a message box
// over the main window. Told from the event loop: saves run inside hide events, timers and menu
// handlers, where a modal box would re-enter them.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class SaveFailureNotice : public QObject
{
    Q_OBJECT

public:
    // Becomes DataFile's reporter; quiet says when nothing may be shown any more (quitting).
    SaveFailureNotice(QWidget *window, std::function<bool()> quiet);
    // Stops being the reporter.
    ~SaveFailureNotice() override;

private:
    QWidget *m_window;
    std::function<bool()> m_quiet;
};
