// What the release check finds, told to the user: the offer of a newer release, and for a check
// the user asked for "up to date" or "unreachable"; the 检查更新 entry says when one is running.
#pragma once

#include <QObject>

class QAction;
class QUrl;
class QWidget;
class ReleaseCheck;

class ReleaseNotices : public QObject
{
    Q_OBJECT

public:
    // Messages are shown over window; checkEntry is the 检查更新 action.
    ReleaseNotices(ReleaseCheck *check, QAction *checkEntry, QWidget *window);

    // The program quits: answers still arriving show nothing.
    void stop() { m_stopped = true; }

private:
    void setRunning(bool running);
    void offerRelease(const QUrl &download);
    void showUpToDate();
    void showUnreachable();

    QAction *m_checkEntry;
    QWidget *m_window;
    bool m_stopped = false;
};
