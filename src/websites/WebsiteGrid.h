// The sites of one website block, drawn by one widget: eight columns of names that light up under
// the pointer and open on a click. A widget per site made the page's first showing several times
// slower (each one built, styled, laid out and shown on its own).
#pragma once

#include "WebsiteEntry.h"

#include <QVector>
#include <QWidget>

class WebsiteGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 8;
    static constexpr int RowHeight = 30;

    explicit WebsiteGrid(QWidget *parent = nullptr);

    void setEntries(const QVector<WebsiteEntry> &entries);
    int count() const { return int(m_entries.size()); }
    int rowCount() const;
    // Entry index's cell (grid coordinates); the columns share the width, the first ones taking
    // the pixels left over.
    QRect cellRect(int index) const;
    // The entry whose cell holds pos (grid coordinates), or -1.
    int indexAt(const QPoint &pos) const;
    // The name as drawn: on one line, ending in "…" when wider than a column.
    QString shownText(int index) const;
    // The whole name and the address, as plain text (both may come from the network).
    QString toolTipText(int index) const;
    // The entry lit up under the pointer (a held press lights only its own cell), or -1.
    int highlighted() const { return m_hovered; }
    // The entry that has the keyboard's attention (arrows move it, Space opens it).
    int current() const { return m_current; }
    // Takes the light off a cell the pointer left while a menu or dialog held it.
    void dropStaleHover();

    QSize sizeHint() const override;

signals:
    void clicked(int index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHovered(int index);
    void updateCell(int index);

    QVector<WebsiteEntry> m_entries;
    // Elided names, made when first drawn or asked for.
    mutable QVector<QString> m_shown;
    int m_hovered = -1;
    int m_pressed = -1;
    int m_current = 0;
};
