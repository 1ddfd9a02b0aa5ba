// The selection of the capture overlay and what the pointer does to it: dragging one out, taking
// the window under the pointer with a click, moving and resizing it by its handles. The windows
// only draw it and hand it their input.
#pragma once

#include "SelectionGeometry.h"

#include <QList>
#include <QPointF>
#include <QRect>

class CaptureSelection
{
public:
    enum State { Idle = 0, Selecting = 1, Selected = 2 };

    // A rectangle the pointer may take in one click: a window's visible frame or a part of it,
    // in the picture's pixels; parent is the index of the enclosing one, or -1.
    struct Target
    {
        QRect pixels;
        int parent = -1;
    };

    // ratio: picture pixels per overlay unit; area: what the overlay covers (its coordinates);
    // screens: where there is a picture, in picture pixels.
    void setSpace(qreal ratio, const QRect &area, const QList<QRect> &screens);
    // Front to back, each after the one that encloses it; origin is where the picture's top-left
    // lies among the targets' pixels. A click made before any targets were given takes its target
    // now: true when that selected it.
    bool setTargets(const QList<Target> &targets, const QPoint &origin = QPoint());

    bool hasTargets() const { return !m_targets.isEmpty(); }
    State state() const { return m_state; }
    bool has() const { return m_rect.isValid() && !m_rect.isNull(); }
    // In overlay coordinates (what is drawn and hit), and in the picture's pixels (what is copied):
    // a selection dragged out or taken from a window keeps its exact pixels at any ratio.
    QRect rect() const { return m_rect; }
    QRect pixels() const { return has() ? m_pixels : QRect(); }
    bool adjusting() const { return m_adjusting; }
    SelectionGeometry::Handle handle() const { return m_handle; }

    // The target under the pointer while nothing is selected (picture pixels), and in overlay
    // coordinates the rectangle that outlines it. Null when none.
    QRect hovered() const;
    QRect hoveredRect() const;
    // Moves the pointer over the targets; true when the outlined one changed.
    bool hover(const QPointF &overlay);
    // The wheel: out to the enclosing target (steps > 0) or back in; true when that changed it.
    bool widen(int steps);

    // Left press while idle: starts selecting at overlay. What a click takes is what is under the
    // press, also when the pointer did not move over the targets before.
    void begin(const QPointF &overlay);
    // The pointer while selecting: true when a selection is present now.
    bool extend(const QPointF &overlay);
    // Left release while selecting: selected, or idle again. A press and release in one place
    // takes the outlined target.
    bool finish(const QPointF &overlay);
    // Left press while selected: takes hold of a handle or the inside; false on nothing.
    bool grab(const QPoint &overlay, int handleSize);
    // The selection for the pointer at overlay while holding a handle.
    QRect dragTo(const QPoint &overlay) const;
    void release() { m_adjusting = false; }
    // What to repaint of the outline drawn while selecting (a pixel past the right and bottom
    // edges) now that it moved from before.
    QRect outlineArea(const QRect &before) const;
    // Sets the selected rectangle (overlay coordinates).
    void set(const QRect &overlay);
    void clear();

    // The selection spanned by two points: from (min, min) to (max - 1, max - 1). ok tells whether
    // it is at least one pixel wide and high.
    static QRect fromPoints(const QPoint &press, const QPoint &current, bool *ok);
    // The same in the picture's pixels for overlay points at ratio, every edge rounded once.
    static QRect pixelsFromPoints(const QPointF &press, const QPointF &current, qreal ratio);

private:
    QRect target() const;
    QRect overlayOf(const QRect &pixels) const;

    State m_state = Idle;
    QRect m_rect;
    QRect m_pixels;
    QPointF m_press;
    bool m_moved = false;
    bool m_adjusting = false;
    SelectionGeometry::Handle m_handle = SelectionGeometry::None;
    QRect m_dragStart;
    QPoint m_dragFrom;

    qreal m_ratio = 1;
    QRect m_area;
    QList<QRect> m_screens;
    QList<Target> m_targets;
    bool m_targetsGiven = false;
    // A click while the targets were not given yet, taken when they are.
    bool m_clickPending = false;
    QPointF m_pendingClick;
    // The targets under the pointer, innermost first, and which of them is outlined.
    QList<int> m_chain;
    int m_level = 0;
};
