#include "ClassifiedWebsiteWidget.h"

#include "ProgramFont.h"
#include "WebsiteGrid.h"
#include "XmlTree.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace {

int g_blockColorCounter = 0;

// One size for every name, so that all sit on one baseline.
constexpr int NamePointSize = 11;

// The width of every block's title cell: four characters of the title font and some air, so that
// all grids start at the same x and their columns line up from block to block.
int titleWidth(const QFont &font)
{
    return QFontMetrics(font).horizontalAdvance(u"新闻资讯"_s) + 16;
}

} // namespace

ClassifiedWebsiteWidget::ClassifiedWebsiteWidget(QWidget *parent)
    : QWidget(parent)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

bool ClassifiedWebsiteWidget::setCategory(const XmlNode &element)
{
    return readWebsiteCategory(element, &m_category);
}

void ClassifiedWebsiteWidget::setCategory(const WebsiteCategory &category)
{
    m_category = category;
}

int ClassifiedWebsiteWidget::blockColorCounter()
{
    return g_blockColorCounter;
}

void ClassifiedWebsiteWidget::releaseBlockColors(int count)
{
    g_blockColorCounter = qMax(0, g_blockColorCounter - count);
}

bool ClassifiedWebsiteWidget::build()
{
    if (m_grid)
        return false;
    const QColor background = g_blockColorCounter % 2 == 0 ? QColor(255, 255, 255) : QColor(232, 237, 240);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 5, 0, 5);
    QPalette blockPalette = palette();
    blockPalette.setColor(QPalette::Window, background);
    setPalette(blockPalette);
    setAutoFillBackground(true);

    m_title = new QLabel(this);
    m_title->setObjectName(u"title"_s);
    m_title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_title->setMinimumWidth(58);
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignCenter);
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, paintColor(m_category.color));
    titlePalette.setColor(QPalette::Window, background);
    m_title->setPalette(titlePalette);
    m_title->setAutoFillBackground(true);
    // Titles come from the network: never let them be read as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(categoryDisplayTitle(m_category.text));
    m_title->setFont(ProgramFont::sans(14));
    m_title->setFixedWidth(titleWidth(m_title->font()));
    layout->addWidget(m_title);

    m_grid = new WebsiteGrid(this);
    m_grid->setObjectName(u"grid"_s);
    m_grid->setFont(ProgramFont::song(NamePointSize));
    // The eight columns share the width beside the title, so they line up from block to block.
    m_grid->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_grid, &WebsiteGrid::clicked, this, &ClassifiedWebsiteWidget::onGridClicked);
    fillGrid();
    layout->addWidget(m_grid);

    ++g_blockColorCounter;
    return true;
}

void ClassifiedWebsiteWidget::fillGrid()
{
    // The grid shows; the category keeps the texts as stored.
    QVector<WebsiteEntry> shown = m_category.entries;
    for (WebsiteEntry &entry : shown)
        entry.text = entryDisplayText(entry);
    m_grid->setEntries(shown);
    // An empty block keeps the height of one row.
    m_grid->setFixedHeight(qMax(1, m_grid->rowCount()) * WebsiteGrid::RowHeight);
}

void ClassifiedWebsiteWidget::addEntry(const WebsiteEntry &entry)
{
    m_category.entries.append(entry);
    if (m_grid)
        fillGrid();
}

void ClassifiedWebsiteWidget::modifyEntry(int index, const WebsiteEntry &entry)
{
    if (index < 0 || index >= m_category.entries.size())
        return;
    m_category.entries[index] = entry;
    if (m_grid)
        fillGrid();
}

void ClassifiedWebsiteWidget::deleteEntry(int index)
{
    if (index < 0 || index >= m_category.entries.size())
        return;
    m_category.entries.remove(index);
    if (m_grid)
        fillGrid();
}

int ClassifiedWebsiteWidget::hitTest(const QPoint &pos)
{
    m_currentIndex = m_grid ? m_grid->indexAt(m_grid->mapFrom(this, pos)) : -1;
    return m_currentIndex;
}

void ClassifiedWebsiteWidget::onGridClicked(int index)
{
    if (index >= 0 && index < m_category.entries.size())
        emit websiteClicked(m_category.entries.at(index));
}

void ClassifiedWebsiteWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && m_grid) {
        m_title->setText(categoryDisplayTitle(m_category.text));
        fillGrid();
    }
    QWidget::changeEvent(event);
}

void ClassifiedWebsiteWidget::mousePressEvent(QMouseEvent *event)
{
    // Taken here, so a press on a block never reaches the window (and never drags it).
    event->accept();
}

void ClassifiedWebsiteWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A lone right-button release is already a context-menu event on every platform; this only
    // catches the right button still held while another one is released.
    if ((event->buttons() & Qt::RightButton) && contextMenuPolicy() == Qt::CustomContextMenu)
        emit customContextMenuRequested(event->position().toPoint());
}
