// Recommendations without a maker's site: the programs of a built-in list as the system's software
// catalogue describes them (AppStream), or, where there is no catalogue (Windows), well-known
// programs with their makers' official download pages.
#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QThread;
class SoftwareCatalogue;
struct CatalogueProgram;

// One panel's worth of a recommended program.
struct SoftwareOffer
{
    QString name;
    QString summary;
    QString description;
    QString version;
    QImage icon;
    // A theme icon to try when icon is null (then a neutral picture of our own).
    QString iconName;
    // "安装" (the software centre), "已安装" (nothing to do) or "官方下载" (the maker's page),
    // untranslated: LocalRecommendations::shownText shows it.
    QString action;
    // 官方下载: the maker's site, which the panel names in place of a description.
    QString officialSite;
    // appstream://<id> for the software centre, an https page for 官方下载; empty when installed.
    QString address;
};

class LocalRecommendations : public QObject
{
    Q_OBJECT

public:
    explicit LocalRecommendations(QObject *parent = nullptr);
    ~LocalRecommendations() override;

    // Looks the list up once (off the GUI thread for a catalogue); the answer comes as ready() or
    // unavailable(), never both, and at most once.
    void start();
    bool started() const { return m_started; }

    // The built-in lists, as compiled in: each program's AppStream ids; the official pages.
    static QList<QStringList> catalogueList();
    static QList<SoftwareOffer> officialPages();
    // The panel of a catalogue entry.
    static SoftwareOffer offerFor(const CatalogueProgram &program);
    // A plain picture of our own for a program without one: its first character on a colour
    // chosen by its name.
    static QImage neutralPicture(const QString &name, int size);

    // An action or a message of this class in the interface language.
    static QString shownText(const QString &text);

    // How long the catalogue may take before the page gives up (first read of a huge one).
    static void setTimeoutForTest(int milliseconds);

signals:
    void ready(const QList<SoftwareOffer> &offers);
    // What the page says instead ("未找到系统软件目录…" and the like), untranslated: shownText
    // shows it, so that it follows a change of language.
    void unavailable(const QString &message);

private:
    void finish(bool catalogueFound, const QList<SoftwareOffer> &offers);
    void stopLookup();

    bool m_started = false;
    bool m_finished = false;
    std::shared_ptr<SoftwareCatalogue> m_catalogue;
    QThread *m_thread = nullptr;
};
