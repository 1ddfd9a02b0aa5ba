// The launcher page of the main window: the program grid on its background picture.
#pragma once

#include <QWidget>

class ProgramTableWidget;

class QDragMoveEvent;
class QDropEvent;

class ProgramWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ProgramWidget(QWidget *parent = nullptr);

    // The grid; the main window loads it.
    ProgramTableWidget *tableWidget() const { return tableWidget_; }

    // The main window accepts drops for this page and hands on the drags over it, in its own
    // coordinates: a drag is taken (true) only over this page while it is shown, and only with
    // files the grid takes.
    bool takeDrag(const QWidget *host, QDragMoveEvent *event);
    void takeDrop(const QWidget *host, QDropEvent *event);

private:
    bool isUnder(const QWidget *host, const QPoint &pos) const;

    ProgramTableWidget *tableWidget_ = nullptr;
};
