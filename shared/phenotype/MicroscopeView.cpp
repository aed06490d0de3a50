/*
 * Builds the microscope view. It asks Qt for a surface format at construction and forwards the
 * OpenGL callbacks to MicroscopeGL in device pixels. The mouse handlers set a turning or shifting
 * flag on a press, apply the travel on each move and clear everything on release. In the
 * laboratory, a press without a turn or shift records where a drag may start, and a later move
 * emits dragStartRequested from that point.
 */
#include "phenotype/MicroscopeView.h"

#include "fly/Drosophila.h"
#include "phenotype/MicroscopeGL.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSurfaceFormat>

// Travel is measured from the last move over any view, so the first move in one view after moving
// over another covers the whole jump between them.
std::optional<QPoint> MicroscopeView::lastMousePosition_;

MicroscopeView::Config MicroscopeView::Config::Laboratory() {
    return Config{};
}

MicroscopeView::Config MicroscopeView::Config::Editor() {
    Config config;
    config.mode = Mode::Editor;
    config.camera.rotationY = 240;
    config.camera.shiftX = 1;
    config.camera.shiftY = 1;
    config.eyeColourRule = EyeColourRule::LastMatch;
    config.background = {0.4f, 0.4f, 1.0f};
    return config;
}

MicroscopeView::MicroscopeView(const Config& config, QWidget* parent)
    : QOpenGLWidget(parent), config_(config), camera_(config.camera) {
    // The format has to be set before the widget creates its context, so this happens in the
    // constructor.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSamples(config.samples);
    setFormat(format);
    setMouseTracking(true);
    // The fixed source installed here means background_ always has a callable when paintGL runs.
    SetBackgroundColour(config.background);
    if (config.mode == Mode::Laboratory)
        setToolTip(tr("Hold down Ctrl to rotate, Shift to translate"));
}

MicroscopeView::~MicroscopeView() = default;

void MicroscopeView::ZoomBarChange(int position, int maximum) {
    camera_.Zoom(position, maximum);
    update();
}

void MicroscopeView::ShowFly(const CDrosophila& fly) {
    // The old model is freed here. If LoadParts throws, model_ already holds the new model with
    // the parts it managed to load.
    model_ = std::make_unique<CDrosModel>();
    // update only schedules the repaint, so it runs after Determine and LoadParts have finished.
    update();
    model_->Determine(&fly, config_.eyeColourRule);
    model_->LoadParts();
}

void MicroscopeView::Empty() {
    model_.reset();
    update();
}

void MicroscopeView::SetShowModel(bool show) {
    showModel_ = show;
    update();
}

void MicroscopeView::SetBackgroundColour(const RgbColour& colour) {
    background_ = [colour] { return colour; };
    update();
}

void MicroscopeView::SetBackgroundSource(std::function<RgbColour()> source) {
    background_ = std::move(source);
    update();
}

void MicroscopeView::SetDragSource(std::function<bool()> source) {
    // No repaint, since the source is only read at the next mouse press.
    dragEnabled_ = std::move(source);
}

void MicroscopeView::initializeGL() {
    const qreal ratio = devicePixelRatio();
    // Sizes go out in device pixels: a width of 400 at ratio 1.5 gives 600.
    MicroscopeGL::SetUp(qRound(width() * ratio), qRound(height() * ratio));
    emit glInitialised();
}

void MicroscopeView::paintGL() {
    const qreal ratio = devicePixelRatio();
    MicroscopeGL::Paint(camera_, background_(), showModel_ ? model_.get() : nullptr,
                        qRound(width() * ratio), qRound(height() * ratio));
}

void MicroscopeView::resizeGL(int width, int height) {
    const qreal ratio = devicePixelRatio();
    MicroscopeGL::Resize(qRound(width * ratio), qRound(height * ratio));
}

void MicroscopeView::mousePressEvent(QMouseEvent* event) {
    if (config_.mode == Mode::Laboratory) {
        LaboratoryMouseDown(event);
        return;
    }
    // The editor has no modifiers and no dragging: any button other than the right one turns.
    if (event->button() == Qt::RightButton)
        translating_ = true;
    else
        rotating_ = true;
}

void MicroscopeView::LaboratoryMouseDown(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    // The move cursor is set early and taken back below when the press neither turns nor shifts.
    setCursor(Qt::SizeAllCursor);
    const bool dragging = dragEnabled_();
    const Qt::KeyboardModifiers keys = event->modifiers();
    // Ctrl is tested first, so Ctrl+Shift turns. With dragging off, modifiers do not matter: left
    // turns and right shifts.
    if ((keys.testFlag(Qt::ControlModifier) && dragging) ||
        (button == Qt::LeftButton && !dragging)) {
        rotating_ = true;
        return;
    }
    if ((keys.testFlag(Qt::ShiftModifier) && dragging) ||
        (button == Qt::RightButton && !dragging)) {
        translating_ = true;
        return;
    }
    // Only reached with dragging on and neither modifier held; the drag is armed only if a fly is
    // shown.
    unsetCursor();
    if (HasModel())
        dragStart_ = event->position().toPoint();
}

void MicroscopeView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    // The first move ever has no earlier point, so its travel is zero.
    if (!lastMousePosition_)
        lastMousePosition_ = position;
    const QPoint travel = position - *lastMousePosition_;
    if (rotating_) {
        camera_.Rotate(travel.x(), travel.y());
        update();
    }
    if (translating_) {
        camera_.Translate(travel.x(), travel.y());
        update();
    }
    lastMousePosition_ = position;

    if (dragStart_ &&
        (position - *dragStart_).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the signal, so a press emits it at most once.
        dragStart_.reset();
        emit dragStartRequested();
    }
}

void MicroscopeView::mouseReleaseEvent(QMouseEvent*) {
    rotating_ = false;
    translating_ = false;
    dragStart_.reset();
    // Only the laboratory changes the cursor, so only it restores the cursor here.
    if (config_.mode == Mode::Laboratory)
        unsetCursor();
}
