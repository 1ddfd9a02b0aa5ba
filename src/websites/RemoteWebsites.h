// The maker's website list: asked for at start, shown by the website page; a good list that comes
// before the page is built is saved at once (as the page would save it) and waits for the page.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

class WebsiteWidget;
struct NetworkResult;

class RemoteWebsites : public QObject
{
    Q_OBJECT

public:
    explicit RemoteWebsites(QObject *parent = nullptr);

    // Asks for websites.xml. A failed, hung or oversized reply changes nothing: the saved or
    // built-in list stays.
    void request();
    // The page is built: it shows a list that came before, else the saved or built-in one until
    // the reply comes.
    void attach(WebsiteWidget *page);
    // The program quits: replies still arriving are dropped.
    void stop() { m_stopped = true; }

private:
    void read(const QByteArray &body);

    QPointer<WebsiteWidget> m_page;
    QByteArray m_parked;
    bool m_stopped = false;
};
