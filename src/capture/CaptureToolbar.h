// The panel under a capture selection: size label, drawing tools, undo/redo, text recognition, pin,
// copy, save, close; a second row with colours and line widths shows while a drawing tool is chosen.
#pragma once

#include "Annotation.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QToolButton;

class CaptureToolbar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kNoTool = -1;

    explicit CaptureToolbar(QWidget *parent = nullptr);

    // The chosen drawing tool (an Annotation::Kind), or kNoTool.
    int tool() const;
    void setTool(int tool);
    QColor color() const;
    // 0 thin, 1 medium, 2 thick.
    int lineSize() const;
    // A new annotation of the chosen tool, colour and size, starting at point.
    Annotation annotationAt(const QPointF &point) const;
    void setSizeText(const QString &text);
    void setHistory(bool canUndo, bool canRedo);

    // Where the toolbar goes for a selection: below it, else above it, else inside its bottom edge,
    // clear of the handles in each case; always kept inside screen horizontally.
    static QPoint positionFor(const QRect &selection, const QSize &toolbar, const QRect &screen);

    // The colours offered, the first one chosen at the start.
    static QList<QColor> palette();

signals:
    void copyClicked();
    void saveClicked();
    void shareClicked();
    void closeClicked();
    void pinClicked();
    // The text recognition button.
    void textClicked();
    // The pointer reached the text recognition button: a click may follow.
    void textPointedAt();
    void undoClicked();
    void redoClicked();
    void toolChanged(int tool);
    // The options row was shown or hidden: the panel changed its size.
    void resized();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslateUi();
    void buildActionRow();
    void buildOptionsRow();
    QToolButton *makeToolButton(QWidget *parent, const QString &objectName, const QIcon &icon, const QSize &iconSize);
    void onToolClicked(int id);

    QLabel *size_ = nullptr;
    QWidget *options_ = nullptr;
    QButtonGroup *m_tools = nullptr;
    QButtonGroup *m_colors = nullptr;
    QButtonGroup *m_sizes = nullptr;
    QToolButton *undo_ = nullptr;
    QToolButton *redo_ = nullptr;
    QToolButton *ocr_ = nullptr;
    QToolButton *pin_ = nullptr;
    QToolButton *copy_ = nullptr;
    QToolButton *save_ = nullptr;
    QToolButton *share_ = nullptr;
    QToolButton *close_ = nullptr;
    int m_tool = kNoTool;
};
