/*
 * Joins the search box, its window and a QuickResultList. One event filter on the edit and the
 * window handles keys, input method events, focus and show/hide, and textChanged searches again.
 * updateResults builds the query from the text plus any preedit, takes up to kMaxLocalRows index
 * hits and adds one web-search row; m_rowTargets maps each local row to its target's index.
 * activate turns a row back into its target and opens it, or clicks the search button for the last
 * row. The lists are read lazily: a short delay after the window shows, or at the start of a round
 * of typing.
 */
#include "QuickSearch.h"

#include "FileIcon.h"
#include "OpenFailure.h"
#include "ProgramEntry.h"
#include "QuickResultList.h"
#include "UsageCounts.h"
#include "WebsiteEntry.h"
#include "WebsiteUrl.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
constexpr int kListWidth = 400;
// The wait after the window shows before the lists are read.
constexpr int kWarmUpDelayMs = 150;
} // namespace

QuickSearch::QuickSearch(QWidget *window, QLineEdit *edit, QAbstractButton *searchButton)
    : QObject(edit)
    , m_window(window)
    , m_edit(edit)
    , m_button(searchButton)
    , m_list(new QuickResultList(window))
{
    setObjectName(u"quickSearch"_s);
    m_edit->installEventFilter(this);
    m_window->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        // A text change means any preedit has been committed or dropped.
        m_preedit.clear();
        updateResults();
    });
    connect(m_list, &QuickResultList::rowActivated, this, &QuickSearch::activate);
}

bool QuickSearch::eventFilter(QObject *watched, QEvent *event)
{
    // The edit's events go to editEvent, which may consume keys; the window's events are only
    // watched.
    if (watched == m_edit)
        return editEvent(event);
    if (watched == m_window) {
        if (event->type() == QEvent::Show) {
            // Typing starts at once, replacing what was searched last.
            m_edit->setFocus(Qt::ActiveWindowFocusReason);
            m_edit->selectAll();
            // The lists are read once the window has painted, while the user starts typing;
            // a key pressed sooner reads them itself.
            QTimer::singleShot(kWarmUpDelayMs, this, [this] {
                // Rows on show keep the index they were found in.
                if (!m_list->isVisible())
                    refreshIndex();
            });
        } else if (event->type() == QEvent::Hide) {
            closeList();
        }
    }
    return false;
}

bool QuickSearch::editEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::InputMethod: {
        const auto *im = static_cast<QInputMethodEvent *>(event);
        // A commit string or a replacement changes the edit's text, and textChanged then searches.
        const bool textChanges = !im->commitString().isEmpty() || im->replacementLength() != 0;
        m_preedit = im->preeditString();
        // A commit changes the text, which searches again; a new preedit alone does not.
        if (!textChanges)
            QTimer::singleShot(0, this, &QuickSearch::updateResults);
        return false;
    }
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            closeList();
        return false;
    case QEvent::KeyPress:
        break;
    case QEvent::LanguageChange:
        // The built-in names and categories are read again in the new language.
        m_sources.forget();
        return false;
    default:
        return false;
    }
    // Keys belong to the input method while it composes.
    if (!m_preedit.isEmpty() || !m_list->isVisible())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Down:
        m_list->moveCurrent(1);
        return true;
    case Qt::Key_Up:
        m_list->moveCurrent(-1);
        return true;
    case Qt::Key_Escape:
        closeList();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without a chosen row the box searches the web as it always did.
        if (m_list->currentRow() < 0)
            return false;
        // Enter opens the highlighted row; for the web row, activate clicks the button.
        activate(m_list->currentRow());
        return true;
    default:
        return false;
    }
}

void QuickSearch::refreshIndex()
{
    // The index is rebuilt only when the sources were read again. Icons are keyed by path and are
    // dropped with it.
    if (m_sources.refresh()) {
        m_index.build(m_sources.entries());
        m_icons.clear();
        // Reset to the starting sentinel, so that usage is applied below to the index just built.
        m_usageGeneration = ~quint64(0);
    }
    UsageCounts *usage = UsageCounts::instance();
    // Ranking is redone only when the usage counts' generation changed, such as after an opening
    // was counted.
    if (usage->generation() != m_usageGeneration) {
        m_usageGeneration = usage->generation();
        m_index.applyUsage(*usage, QDateTime::currentSecsSinceEpoch());
    }
}

void QuickSearch::updateResults()
{
    QString query = m_edit->text();
    // The preedit goes in at the cursor: text "abc" with the cursor at 2 and preedit "x" gives
    // "abxc".
    if (!m_preedit.isEmpty())
        query.insert(m_edit->cursorPosition(), m_preedit);
    if (query.trimmed().isEmpty()) {
        closeList();
        return;
    }
    // A new round of typing sees the lists as they are now.
    if (!m_list->isVisible())
        refreshIndex();

    // hit.entry indexes targets() directly, because entries() keeps the targets' order.
    const std::vector<SearchHit> &hits = m_index.search(query, kMaxLocalRows);
    QVector<QuickResultRow> rows;
    m_rowTargets.clear();
    for (const SearchHit &hit : hits) {
        const QuickTarget &target = m_sources.targets().at(hit.entry);
        rows.append({iconOf(target), target.name, kindText(target)});
        m_rowTargets.append(hit.entry);
    }
    // The web row is always last, searching the trimmed query cut to 200 characters.
    rows.append({QPixmap(u":/icon/search"_s), tr("在百度中搜索 “%1”").arg(query.trimmed().left(200)), QString()});
    // The first local hit is highlighted so that Enter opens it; with no hits, Enter goes to the
    // web search.
    m_list->setRows(rows, hits.empty() ? -1 : 0);
    placeList();
    m_list->show();
    m_list->raise();
}

void QuickSearch::activate(int row)
{
    if (row < 0 || row >= m_list->rowCount())
        return;
    // There is exactly one row more than there are local targets: the web row.
    Q_ASSERT(m_rowTargets.size() == m_list->rowCount() - 1);
    if (row >= m_rowTargets.size()) {
        closeList();
        m_button->click();
        return;
    }
    // Copied by value, because refreshIndex below may rebuild the targets and move them.
    const QuickTarget chosen = m_sources.targets().at(m_rowTargets.at(row));
    closeList();
    // An entry removed from its page since the list was shown opens nothing.
    refreshIndex();
    // Kind, location and name together find the same target at its new index after a rebuild.
    for (const QuickTarget &target : m_sources.targets()) {
        if (target.kind == chosen.kind && target.location == chosen.location && target.name == chosen.name) {
            openTarget(target);
            return;
        }
    }
}

void QuickSearch::openTarget(const QuickTarget &target)
{
    if (target.isWebsite()) {
        WebsiteEntry entry;
        entry.text = target.name;
        entry.url = target.location;
        // The second argument is true only for personal sites.
        openWebsite(entry, target.kind == QuickTarget::PersonalSite, OpenFailure::teller(m_window));
    } else {
        openProgram(target.location, OpenFailure::teller(m_window));
    }
}

void QuickSearch::closeList()
{
    m_list->hide();
    // Cleared together with the list, so that no stale row maps to a target.
    m_rowTargets.clear();
}

void QuickSearch::placeList()
{
    const QRect box(m_edit->mapTo(m_window, QPoint(0, 0)), m_edit->size());
    const int right = m_button->mapTo(m_window, QPoint(m_button->width(), 0)).x();
    const int width = std::min(kListWidth, m_window->width());
    // A window 800 wide with the button's right edge at 600 gives width 400 and left clamp(200, 0,
    // 400) = 200: the list ends at the button. A window 300 wide gives width 300 and left 0.
    const int left = std::clamp(right - width, 0, m_window->width() - width);
    // The list is placed 2 pixels below the edit's bottom edge, with the height that setRows
    // fixed.
    m_list->setGeometry(left, box.bottom() + 2, width, m_list->height());
}

QPixmap QuickSearch::iconOf(const QuickTarget &target)
{
    if (target.isWebsite())
        return QPixmap(u":/icon/browser"_s);
    // Looked up once per path: a file without an icon is stored with the logo, so it is not asked
    // again.
    auto it = m_icons.find(target.location);
    if (it == m_icons.end()) {
        QPixmap icon = FileIcon::firstLargeIcon(target.location);
        it = m_icons.insert(target.location, icon.isNull() ? QPixmap(u":/icon/logo32"_s) : icon);
    }
    return *it;
}

QString QuickSearch::kindText(const QuickTarget &target)
{
    switch (target.kind) {
    case QuickTarget::Tool:
        return tr("系统工具");
    case QuickTarget::Program:
        return tr("常用软件");
    case QuickTarget::PersonalSite:
        return tr("我的网址");
    case QuickTarget::Site:
        // Sites carry their category.
        return tr("网址 · %1").arg(target.group);
    case QuickTarget::Application:
        return tr("应用程序");
    }
    return QString();
}
