/*
 * Wraps a label showing a pixmap and turns mouse and drag-and-drop events into signals. A press is
 * reported at once. A left press followed by a move past the platform's drag distance requests one
 * drag, and a left release inside the control counts as a click. Drag enter and drag move events
 * both go out as DragOver.
 */
#include "Image.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QtMath>

TImage::TImage(QWidget* parent) : QLabel(parent) {
    // A picture drawn in a fractionally scaled screen's pixels may be a fraction smaller than
    // the control: it keeps to the top left, on whole pixels.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::SetPicture(const QPixmap& picture) {
    setPixmap(picture);
    const QSizeF size = picture.deviceIndependentSize();
    // Rounded up, so a picture 10.7 device-independent pixels wide gets an 11-pixel control
    // instead of losing its last column.
    resize(qCeil(size.width()), qCeil(size.height()));
}

void TImage::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton)
        dragStart = event->position().toPoint();
    emit Pressed(event);
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
    if (!dragStart || !event->buttons().testFlag(Qt::LeftButton))
        return;
    if ((event->position().toPoint() - *dragStart).manhattanLength() <
        QApplication::startDragDistance())
        return;
    // Cleared before emitting, so one press requests at most one drag; the next drag needs a new
    // left press.
    dragStart.reset();
    emit DragRequested();
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    dragStart.reset();
    // A release outside the control is no click, so moving off the image before letting go cancels
    // it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

void TImage::dragEnterEvent(QDragEnterEvent* event) {
    emit DragOver(event);
}

void TImage::dragMoveEvent(QDragMoveEvent* event) {
    emit DragOver(event);
}

void TImage::dropEvent(QDropEvent* event) {
    emit DragDrop(event);
}
