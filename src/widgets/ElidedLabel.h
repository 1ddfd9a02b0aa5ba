// A one-line label that cuts its text with "…" to the width its layout gives it, rather than
// widening the layout, and shows the whole text as its tool tip when cut.
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // The whole text; the label shows as much of it as fits.
    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }
    // Where the text is cut: at its end (the default) or, for paths, in the middle.
    void setElideMode(Qt::TextElideMode mode);
    // True while the shown text is cut.
    bool isElided() const { return m_elided; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();

    QString m_fullText;
    Qt::TextElideMode m_mode = Qt::ElideRight;
    bool m_elided = false;
};
