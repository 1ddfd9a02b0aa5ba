// As-you-type results of the search box: finds the user's programs, tools and websites by Chinese,
// pinyin or initials, shows the best under the box with the web search last, and opens the chosen
// one as a click on its page would. Keys: ↑/↓ move, Enter opens, Esc closes the list.
#pragma once

#include "QuickSearchSources.h"
#include "SearchIndex.h"

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>

class QAbstractButton;
class QLineEdit;
class QuickResultList;

class QuickSearch : public QObject
{
    Q_OBJECT

public:
    // Rows of local results; the web search row follows them.
    static constexpr int kMaxLocalRows = 7;

    // Works on edit inside window; searchButton runs the web search (its row and Enter without a
    // chosen row click it).
    QuickSearch(QWidget *window, QLineEdit *edit, QAbstractButton *searchButton);

    QuickResultList *resultList() const { return m_list; }
    QuickSearchSources *sources() { return &m_sources; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool editEvent(QEvent *event);
    // Reads the lists again if they changed and rebuilds the index; re-ranks after an opening.
    void refreshIndex();
    void updateResults();
    void activate(int row);
    void openTarget(const QuickTarget &target);
    void closeList();
    void placeList();
    QPixmap iconOf(const QuickTarget &target);
    static QString kindText(const QuickTarget &target);

    QWidget *m_window;
    QLineEdit *m_edit;
    QAbstractButton *m_button;
    QuickResultList *m_list;
    QuickSearchSources m_sources;
    SearchIndex m_index;
    quint64 m_usageGeneration = ~quint64(0);
    // The input method's text not yet committed; it is searched for as if typed.
    QString m_preedit;
    // The targets of the local rows, in row order.
    QVector<int> m_rowTargets;
    QHash<QString, QPixmap> m_icons;
};
