/*
 * Gives a menu an event filter, owned by the menu and so deleted with it, that resends each
 * status-tip event to the menu's parent widget.
 */
#include "MenuHints.h"

#include <QCoreApplication>
#include <QMenu>
#include <QStatusTipEvent>

namespace {

// Owned by the menu it watches.
class HintForwarder : public QObject {
public:
    explicit HintForwarder(QMenu* menu) : QObject(menu) { menu->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::StatusTip)
            return QObject::eventFilter(watched, event);
        if (QWidget* owner = static_cast<QMenu*>(watched)->parentWidget()) {
            QStatusTipEvent tip(static_cast<QStatusTipEvent*>(event)->tip());
            QCoreApplication::sendEvent(owner, &tip);
        }
        // Returning true even when there is no parent keeps the menu from handling the tip itself.
        return true;
    }
};

} // namespace

void ShowHintsInStatusBar(QMenu* menu) {
    new HintForwarder(menu);
}
