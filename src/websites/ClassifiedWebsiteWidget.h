// One category block of the website page: a title cell and an eight-column grid of websites.
#pragma once

#include "WebsiteCategory.h"
#include "WebsiteGrid.h"

#include <QWidget>

struct XmlNode;
class QLabel;

class ClassifiedWebsiteWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = WebsiteGrid::ColumnCount;

    explicit ClassifiedWebsiteWidget(QWidget *parent = nullptr);

    // Reads a category element of the remote list; false (nothing changed) when it has no title.
    bool setCategory(const XmlNode &element);
    // Takes a category as it is.
    void setCategory(const WebsiteCategory &category);
    const WebsiteCategory &category() const { return m_category; }

    // Creates the layout, title cell and grid, filled from the category; call once.
    bool build();

    // Appends an entry; the grid grows by a row when the last one is full.
    void addEntry(const WebsiteEntry &entry);
    // Replaces entry index; ignored when index is out of range.
    void modifyEntry(int index, const WebsiteEntry &entry);
    // Removes entry index, moving the ones after it up; ignored when index is out of range.
    void deleteEntry(int index);

    // The grid (null before build()).
    WebsiteGrid *grid() const { return m_grid; }
    // The index of the website whose cell covers pos (block coordinates), or -1. Also remembers
    // it as the entry the menu opened on (currentIndex()).
    int hitTest(const QPoint &pos);
    // The entry of the last hitTest, or -1.
    int currentIndex() const { return m_currentIndex; }

    // How many blocks were built in this process; the next block is white when even.
    static int blockColorCounter();
    // Gives back the colours of the last count blocks built, when they are removed again, so that
    // the blocks built in their place go on alternating.
    static void releaseBlockColors(int count);

signals:
    void websiteClicked(const WebsiteEntry &entry);

protected:
    // Shows the built-in titles and the placeholder entry in the new language.
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void fillGrid();
    void onGridClicked(int index);

    WebsiteCategory m_category;
    QLabel *m_title = nullptr;
    WebsiteGrid *m_grid = nullptr;
    int m_currentIndex = -1;
};
