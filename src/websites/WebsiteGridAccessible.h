// What screen readers see of a website grid: a list with one button per site, named and pressed
// as the site's own button would be.
#pragma once

#include <QtWidgets/qtwidgetsglobal.h>

// Qt built without accessibility (the Windows build's) has none of these classes.
#if QT_CONFIG(accessibility)

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class WebsiteGrid;

class WebsiteGridAccessible : public QAccessibleWidget
{
public:
    explicit WebsiteGridAccessible(WebsiteGrid *grid);
    ~WebsiteGridAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    // Makes Qt ask this class for every WebsiteGrid; once per process.
    static void install();

private:
    WebsiteGrid *grid() const;

    mutable QHash<int, QAccessible::Id> m_cells;
};

class WebsiteCellAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    WebsiteCellAccessible(WebsiteGrid *grid, int index);

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    int index() const { return m_index; }

private:
    QPointer<WebsiteGrid> m_grid;
    int m_index;
};

#endif
