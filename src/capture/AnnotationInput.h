// Drawing one annotation with the pointer, or typing one, on a capture selection; what is finished
// goes to the model.
#pragma once

#include "Annotation.h"

#include <QObject>
#include <QPointer>

class AnnotationModel;
class AnnotationTextEdit;
class QWidget;

class AnnotationInput : public QObject
{
    Q_OBJECT

public:
    explicit AnnotationInput(AnnotationModel *model, QObject *parent = nullptr);

    // Starts a at its first point (selection coordinates). A marker is added at once; a text opens
    // its editor in window at local; the others follow the pointer until finish().
    void start(const Annotation &a, QWidget *window, const QPoint &local);
    bool drawing() const { return m_drawing; }
    bool typing() const { return !m_edit.isNull(); }
    // The one being drawn.
    const Annotation &current() const { return m_current; }
    void extend(const QPointF &point);
    void finish(const QPointF &point);
    // Ends the typing and adds the text.
    void finishText();
    // Throws the typing away (the selection it was on is gone).
    void dropText();

signals:
    void textFinished();

private:
    AnnotationModel *m_model;
    Annotation m_current;
    bool m_drawing = false;
    Annotation m_text;
    QPointer<AnnotationTextEdit> m_edit;
};
