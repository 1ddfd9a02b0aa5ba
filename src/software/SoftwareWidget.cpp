/*
 * Shows the recommendation page: up to kMaxPanels program panels side by side with separators
 * between them, and a placeholder laid over the page while there are none. requestPromotions picks
 * the source. Without a maker site it starts a single LocalRecommendations lookup. Otherwise it
 * shows the saved list once, without network, and then fetches promotions.xml. A usable reply
 * replaces the panels and is saved, and pictures the panels later fetch are added to that save.
 * The flags m_requestRunning, m_fresh, m_savedTried and m_local decide the placeholder's text and
 * whether retry is offered.
 */
#include "SoftwareWidget.h"

#include "DataFolders.h"
#include "Endpoints.h"
#include "Network.h"
#include "ProgramFont.h"
#include "SingleSoftwareWidget.h"
#include "StartupTrace.h"
#include "XmlTree.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

SoftwareWidget::SoftwareWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"SoftwareWidget"_s);
    setWindowTitle(u"SoftwareWidget"_s);
    resize(900, 470);
    QPalette pal = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, Qt::white);
        pal.setColor(group, QPalette::Window, Qt::white);
    }
    setPalette(pal);
    // Without this the white Window colour would not be painted behind the panels.
    setAutoFillBackground(true);

    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(u"horizontalLayout"_s);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    buildPlaceholder();
}

// This also serves as the retry button's slot. It does nothing while a request is pending or once
// a network list is shown.
void SoftwareWidget::requestPromotions()
{
    if (m_requestRunning || m_fresh)
        return;
    if (!Endpoints::hasMakerSite()) {
        // Nothing to ask and nothing saved that this build could stand for: the system's own
        // catalogue instead, read once; no retry.
        if (!m_local) {
            // This is created only once; later calls just refresh the placeholder, and
            // updatePlaceholder hides retry on this path.
            m_local = new LocalRecommendations(this);
            connect(m_local, &LocalRecommendations::ready, this, &SoftwareWidget::showOffers);
            connect(m_local, &LocalRecommendations::unavailable, this, [this](const QString &message) {
                m_localMessage = message;
                updatePlaceholder();
                StartupTrace::markAfterFirstPaint(m_placeholderText, "recommendation message painted");
            });
            // The page's cost is measured from here (tests/e2e/measure_recommendations.py).
            StartupTrace::mark("recommendations asked");
            m_local->start();
        }
        updatePlaceholder();
        return;
    }
    // The saved file is read only on the first call. Its pictures stay in m_savedPictures, so a
    // later network list can fall back on them for the same addresses.
    if (!m_savedTried) {
        m_savedTried = true;
        const SavedPromotions saved = PromotionCache::load(cachePath());
        m_savedPictures = saved.pictures;
        if (!saved.list.isEmpty())
            showList(saved.list, saved.pictures, false);
    }
    // This is set before updatePlaceholder so the text says the list is being fetched and retry is
    // hidden.
    m_requestRunning = true;
    updatePlaceholder();
    Network::get({Endpoints::makerSiteUrl(u"promotions.xml"_s), RequestKind::List}, this,
                 [this](const NetworkResult &reply) { onProfileRequestFinished(reply); });
}

void SoftwareWidget::onProfileRequestFinished(const NetworkResult &reply)
{
    // This is cleared first, so a failed reply leaves the placeholder with its retry button.
    m_requestRunning = false;
    const QByteArray &body = reply.body;
    // A failed, hung, oversized or useless reply keeps what is shown: the saved list or the placeholder.
    if (loadPromotions(body)) {
        // The save restarts with the new body and no pictures; onPictureFetched adds them as they
        // arrive.
        m_toSave = SavedPromotions{body, {}};
        PromotionCache::save(cachePath(), m_toSave);
    }
    updatePlaceholder();
}

bool SoftwareWidget::loadPromotions(const QByteArray &body)
{
    // Once a network list is shown, later bodies are refused.
    if (m_fresh || body.size() > MaxListBytes)
        return false;
    // Pictures the network cannot give come from the saved ones of the same addresses.
    if (!showList(body, m_savedPictures, true))
        return false;
    m_fresh = true;
    updatePlaceholder();
    return true;
}

bool SoftwareWidget::showList(const QByteArray &body, const QHash<QString, QByteArray> &pictures, bool fetch)
{
    // A real list is a handful of items two levels deep; the limits refuse floods and nesting.
    constexpr XmlLimits limits{2 * 1024 * 1024, 32, 1000, 16};
    XmlNode root;
    if (readXmlTree(body, limits, &root) != XmlReadStatus::Ok || !root.child(u"item"))
        return false;

    // The old panels are removed only after the parse succeeds, so a broken body leaves them in
    // place.
    removePanels();
    int count = 0;
    for (const XmlNode &item : root.children) {
        if (item.name != u"item")
            continue;
        if (count == kMaxPanels)
            break;
        // Separators go only between panels: three items give panel, separator, panel, separator,
        // panel.
        if (count++ > 0)
            m_layout->addWidget(createSeparator());
        auto *panel = new SingleSoftwareWidget(this);
        connect(panel, &SingleSoftwareWidget::pictureFetched, this, &SoftwareWidget::onPictureFetched);
        panel->fillFromItem(item, pictures, fetch);
        m_layout->addWidget(panel);
    }
    return true;
}

void SoftwareWidget::removePanels()
{
    // This also removes the separators. The placeholder is not in the layout, so it survives.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void SoftwareWidget::showOffers(const QList<SoftwareOffer> &offers)
{
    removePanels();
    for (qsizetype i = 0; i < offers.size() && i < kMaxPanels; ++i) {
        if (i > 0)
            m_layout->addWidget(createSeparator());
        auto *panel = new SingleSoftwareWidget(this);
        panel->fillFromOffer(offers.at(i));
        // Equal thirds, whatever the lengths of their texts.
        m_layout->addWidget(panel, 1);
        if (i == 0)
            StartupTrace::markAfterFirstPaint(panel, "recommendations painted");
    }
    updatePlaceholder();
}

void SoftwareWidget::onPictureFetched(const QString &address, const QByteArray &bytes)
{
    // Pictures are only saved with a fresh list, and bytes identical to those already saved are
    // not written again.
    if (!m_fresh || m_toSave.pictures.value(address) == bytes)
        return;
    m_toSave.pictures.insert(address, bytes);
    // Each picture rewrites the whole file. save itself skips pictures beyond MaxBytes.
    PromotionCache::save(cachePath(), m_toSave);
}

QString SoftwareWidget::cachePath() const
{
    return DataFolders::dataFilePath(u"promotions.xml"_s);
}

void SoftwareWidget::buildPlaceholder()
{
    // Not in the layout: the panels alone fill it, the placeholder covers the page while there are none.
    m_placeholder = new QWidget(this);
    m_placeholder->setObjectName(u"placeholder_"_s);
    auto *column = new QVBoxLayout(m_placeholder);
    column->addStretch(1);
    m_placeholderText = new QLabel(m_placeholder);
    m_placeholderText->setObjectName(u"placeholderText_"_s);
    m_placeholderText->setFont(ProgramFont::sans(14));
    m_placeholderText->setStyleSheet(u"color: rgb(120, 120, 120);"_s);
    m_placeholderText->setAlignment(Qt::AlignCenter);
    column->addWidget(m_placeholderText, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    m_retry = new QPushButton(m_placeholder);
    m_retry->setObjectName(u"retry_"_s);
    m_retry->setFont(ProgramFont::sans(12));
    m_retry->setFixedSize(90, 30);
    m_retry->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(m_retry, &QPushButton::clicked, this, &SoftwareWidget::requestPromotions);
    m_placeholder->hide();
}

void SoftwareWidget::updatePlaceholder()
{
    const bool empty = panels().isEmpty();
    // Before the first request the page shows neither panels nor placeholder.
    m_placeholder->setVisible(empty && (m_requestRunning || m_savedTried || m_local));
    if (m_local)
        m_placeholderText->setText(m_localMessage.isEmpty() ? tr("正在读取系统的软件目录…")
                                                            : LocalRecommendations::shownText(m_localMessage));
    else
        m_placeholderText->setText(m_requestRunning ? tr("正在获取推荐内容…") : tr("暂时无法获取推荐内容"));
    m_retry->setText(tr("重试"));
    m_retry->setVisible(!m_requestRunning && !m_local);
    // The placeholder is outside the layout, so it is sized by hand and raised over the page.
    m_placeholder->setGeometry(rect());
    m_placeholder->raise();
}

void SoftwareWidget::changeEvent(QEvent *event)
{
    // The panels retranslate themselves.
    if (event->type() == QEvent::LanguageChange)
        updatePlaceholder();
    QWidget::changeEvent(event);
}

void SoftwareWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // This keeps the placeholder covering the whole page as the page changes size.
    m_placeholder->setGeometry(rect());
}

QLabel *SoftwareWidget::createSeparator()
{
    auto *separator = new QLabel(this);
    separator->setObjectName(u"separator"_s);
    // The separator's height is fixed at the page's height when it is made.
    separator->setMinimumHeight(height());
    separator->setMaximumHeight(height());
    separator->setPixmap(QPixmap(DataFolders::resourcesDirectory() + u"vline450.png"_s));
    return separator;
}

QList<SingleSoftwareWidget *> SoftwareWidget::panels() const
{
    // Separators are QLabels, so they are not counted, and removePanels deletes panels at once, so
    // they are not found afterwards.
    return findChildren<SingleSoftwareWidget *>(Qt::FindDirectChildrenOnly);
}
