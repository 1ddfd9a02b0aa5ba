// The list under the search box: one row per result with its icon, name and kind; painted in one
// widget that never takes the focus, so typing and the input method stay in the search box.
#pragma once

#include <QPixmap>
#include <QString>
#include <QVector>
#include <QWidget>

struct QuickResultRow
{
    QPixmap icon;
    QString text;
    QString kind;
};

class QuickResultList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 34;

    explicit QuickResultList(QWidget *parent = nullptr);

    // Shows rows with row current highlighted (-1: none) and fits the height to them.
    void setRows(const QVector<QuickResultRow> &rows, int current);
    int rowCount() const { return int(m_rows.size()); }
    const QuickResultRow &row(int index) const { return m_rows.at(index); }
    // The highlighted row, -1 when none.
    int currentRow() const { return m_current; }
    // Moves the highlight down (1) or up (-1); up from the first row leaves none highlighted.
    void moveCurrent(int step);

signals:
    // A row was clicked.
    void rowActivated(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int rowAt(const QPoint &pos) const;

    QVector<QuickResultRow> m_rows;
    int m_current = -1;
};
