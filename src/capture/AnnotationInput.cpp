/*
 * Turns pointer and keyboard input into finished annotations for AnnotationModel. start chooses a
 * path by kind. extend and finish grow the mark being drawn. finishText and dropText end the text
 * editor that start opened. A drawn mark lives in m_current while m_drawing is set; a text lives
 * in m_text while m_edit points at its editor.
 */
#include "AnnotationInput.h"

#include "AnnotationModel.h"
#include "AnnotationTextEdit.h"

AnnotationInput::AnnotationInput(AnnotationModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
}

void AnnotationInput::start(const Annotation &a, QWidget *window, const QPoint &local)
{
    if (a.kind == Annotation::Marker) {
        Annotation marker = a;
        // The marker's number comes from the model when it is placed.
        marker.number = m_model->nextMarkerNumber();
        m_model->add(marker);
        return;
    }
    if (a.kind == Annotation::Text) {
        m_text = a;
        m_edit = new AnnotationTextEdit(local, a.size, a.color, window);
        connect(m_edit.data(), &AnnotationTextEdit::finished, this, &AnnotationInput::finishText);
        m_edit->show();
        m_edit->setFocus();
        return;
    }
    m_current = a;
    // Shapes keep two points: the first is duplicated so extend can overwrite the second as the
    // end moves. Pen and highlighter collect every point.
    if (a.kind != Annotation::Pen && a.kind != Annotation::Highlighter)
        m_current.points.append(a.points.first());
    m_drawing = true;
}

void AnnotationInput::extend(const QPointF &p)
{
    if (m_current.kind == Annotation::Pen || m_current.kind == Annotation::Highlighter) {
        // A pointer that has not moved adds no repeated point.
        if (m_current.points.last() != p)
            m_current.points.append(p);
    } else {
        m_current.points.last() = p;
    }
}

void AnnotationInput::finish(const QPointF &point)
{
    // A finish with no drawing under way does nothing, so a stray release adds nothing.
    if (!m_drawing)
        return;
    extend(point);
    m_drawing = false;
    m_model->add(m_current);
}

void AnnotationInput::finishText()
{
    if (!m_edit)
        return;
    // m_edit is cleared and the signals are cut before anything else. A second finished signal, or
    // a later dropText, then sees no editor and returns.
    AnnotationTextEdit *edit = m_edit;
    m_edit = nullptr;
    disconnect(edit, nullptr, this, nullptr);
    m_text.text = edit->toPlainText();
    edit->hide();
    // Later: this may run inside the editor's own event handler.
    edit->deleteLater();
    m_model->add(m_text);
    emit textFinished();
}

void AnnotationInput::dropText()
{
    if (!m_edit)
        return;
    AnnotationTextEdit *edit = m_edit;
    m_edit = nullptr;
    disconnect(edit, nullptr, this, nullptr);
    edit->hide();
    edit->deleteLater();
}
