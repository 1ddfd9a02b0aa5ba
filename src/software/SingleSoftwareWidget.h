// One recommended program on the recommendation page: icon, name, size, version, preview, description.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QWidget>

#include <optional>

struct SoftwareOffer;
struct XmlNode;
class QLabel;
struct NetworkResult;
class QToolButton;

class SingleSoftwareWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SingleSoftwareWidget(QWidget *parent = nullptr);

    // Fills the labels from one "item" element and starts the icon and preview requests. Saved
    // pictures (address -> bytes) stand in for requests that fail, or for all of them when
    // fetch is false.
    void fillFromItem(const XmlNode &item, const QHash<QString, QByteArray> &saved = {}, bool fetch = true);
    // Fills the panel from a program of the system's catalogue or of the built-in list: its
    // summary takes the preview's place, the button says what it does ("安装", "已安装",
    // "官方下载").
    void fillFromOffer(const SoftwareOffer &offer);

    // The preview rule: unchanged when it fits the area, else scaled to the area's width or height.
    static QPixmap fitPreview(const QPixmap &pixmap, const QSize &area);
    // The description as the label shows it: escaped text with only http/https links kept.
    static QString descriptionHtml(const QString &text);

signals:
    // A picture arrived from the network and is an image.
    void pictureFetched(const QString &address, const QByteArray &bytes);

public slots:
    void onDownload();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onDescriptionLinkActivated(const QString &link);

private:
    // The panel's own words around the list's texts, in the interface language.
    void retranslateUi();
    void buildTopRow(QLayout *outer);
    void buildPreview(QLayout *outer);
    void buildDescription(QLayout *outer);
    // Shows the icon's or the preview's picture: fetched, or the saved one of address.
    void request(const QString &address, bool icon, bool fetch);
    void onIconRequestFinished(const NetworkResult &reply, const QString &address);
    void onImageRequestFinished(const NetworkResult &reply, const QString &address);
    void showPreview();
    // The picture of an answer, or the saved one of its address when the answer is unusable,
    // decoded at no more than pictureBound(icon).
    QPixmap replyPicture(const NetworkResult &reply, const QString &address, bool icon);
    // The most device pixels the icon or the preview can be shown at.
    QSize pictureBound(bool icon) const;

    QLabel *icon_ = nullptr;
    QLabel *name_ = nullptr;
    QLabel *size_ = nullptr;
    QLabel *version_ = nullptr;
    QToolButton *download_ = nullptr;
    QLabel *image_ = nullptr;
    QLabel *description_ = nullptr;

    // The preview as it arrived, so a resize can apply the rule again.
    QPixmap m_preview;
    QHash<QString, QByteArray> m_saved;
    // The button opens the software centre (appstream:) rather than a web page.
    bool m_opensCatalogue = false;
    // What the words frame: the list's size and version (none: not shown), the offer's
    // untranslated action (none: 下载), the maker's site of an official page.
    std::optional<QString> m_size;
    std::optional<QString> m_version;
    QString m_action;
    QString m_officialSite;
};
