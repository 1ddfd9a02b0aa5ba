// What the release check finds, told to the user: the offer of a newer release with its address,
// and for a check the user asked for "up to date", "unreachable", an offer refused or no update
// service in this build; the 检查更新 entry says when one is running.
#pragma once

#include <QMessageBox>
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
    // Names the 检查更新 entry in the interface language, as running or not.
    void retranslateUi();

private:
    void setRunning(bool running);
    void offerRelease(const QUrl &download);
    void showUpToDate();
    void showUnreachable();
    // A box with the title 系统消息, text and 确定.
    void tell(QMessageBox::Icon icon, const QString &text);

    QAction *m_checkEntry;
    QWidget *m_window;
    bool m_stopped = false;
    bool m_running = false;
};
