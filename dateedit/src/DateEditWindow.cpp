/*
 * Passes the date window's Qt events on to its control while the window is attached, and records
 * two facts the control needs before it may destroy the window: how deep the window is in its own
 * event handling, and which widget Qt is moving the focus to while a date window's focus-out runs.
 * After detach() clears the control, no event handler forwards anything, and the size hints fall
 * back to QWidget's.
 */
#include "DateEditWindow.h"

#include "LzDate2Control.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace lzdate {

// StrongFocus lets both Tab and a click give the field the focus. The control paints the whole
// rectangle, so the paint can be opaque. Mouse tracking makes mouseMoveEvent run with no button
// held, so the cursor can change over the calendar button.
DateEditWindow::DateEditWindow(LzDate2Control *control, QWidget *parent) : QWidget(parent), control_(control)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
}

DateEditWindow::~DateEditWindow()
{
    // Only a window that is still attached tells its control. Deactivate detaches the window first
    // and calls windowDestroyed itself.
    if (control_)
        control_->windowDestroyed();
}

bool DateEditWindow::event(QEvent *e)
{
    // The window may go inside the event after all (its deferred deletion, a parent deleted).
    const QPointer<DateEditWindow> self(this);
    ++depth_;
    const bool handled = QWidget::event(e);
    // If the window was deleted inside QWidget::event, the QPointer is null and depth_ must not be
    // touched, because the object is gone.
    if (self)
        --depth_;
    return handled;
}

QSize DateEditWindow::sizeHint() const
{
    if (!control_)
        return QWidget::sizeHint();
    return control_->naturalTextSize();
}

QSize DateEditWindow::minimumSizeHint() const
{
    // Layouts never squeeze the date below its whole text.
    if (!control_)
        return QWidget::minimumSizeHint();
    return control_->naturalTextSize();
}

void DateEditWindow::paintEvent(QPaintEvent *)
{
    if (!control_)
        return;
    QPainter p(this);
    control_->paint(p, rect());
}

void DateEditWindow::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    if (control_)
        control_->focusIn(e->reason() == Qt::MouseFocusReason);
}

// This is shared by all date windows and is set only while some date window's focus-out is
// running.
QPointer<QWidget> DateEditWindow::focusTarget_;

bool DateEditWindow::focusMovingTo(const QWidget *w)
{
    // An ancestor of the target also counts, so a parent that holds the incoming focus widget
    // cannot be deleted at once either.
    return focusTarget_ && (focusTarget_ == w || w->isAncestorOf(focusTarget_));
}

void DateEditWindow::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    if (!control_)
        return;
    // Qt has made the new focus widget current before it sends the focus-out, and sets its focus
    // after it.
    const QPointer<QWidget> outer = focusTarget_;
    // The outer target is saved and restored, so a focus-out nested inside a handler of another
    // focus-out leaves the earlier target in place when it returns.
    focusTarget_ = QApplication::focusWidget();
    control_->focusOut(e->reason() == Qt::PopupFocusReason);
    focusTarget_ = outer;
}

void DateEditWindow::keyPressEvent(QKeyEvent *e)
{
    if (control_)
        control_->keyDown(e);
}

void DateEditWindow::keyReleaseEvent(QKeyEvent *e)
{
    if (control_)
        control_->keyUp(e);
}

void DateEditWindow::mousePressEvent(QMouseEvent *e)
{
    if (control_)
        control_->mouseDown(e);
}

void DateEditWindow::mouseReleaseEvent(QMouseEvent *e)
{
    if (control_)
        control_->mouseUp(e, rect().contains(e->position().toPoint()));
}

void DateEditWindow::mouseMoveEvent(QMouseEvent *e)
{
    if (!control_)
        return;
    // The cursor is an arrow over the calendar button and an I-beam over the text. setCursor runs
    // only when the shape actually changes.
    const Qt::CursorShape shape = control_->overButton(e->position().toPoint()) ? Qt::ArrowCursor : Qt::IBeamCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
    control_->mouseMove(e);
}

void DateEditWindow::contextMenuEvent(QContextMenuEvent *e)
{
    if (control_)
        control_->contextMenu(e->globalPos());
}

void DateEditWindow::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (control_)
        control_->doubleClick(e);
}

} // namespace lzdate
