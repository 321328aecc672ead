#include "buttons/KeyboardPolicy.h"

#include "buttons/ToolkitAccessible.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <optional>

namespace buttons {

namespace {

// Set while a context menu is asked for from the keyboard: where it opens.
std::optional<QPoint> keyboardMenuAt;

bool isReturn(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The toolkit's command buttons: a push button or a tool button presses itself on Return.
QAbstractButton* commandButton(QObject* object)
{
    if (qobject_cast<QPushButton*>(object) || qobject_cast<QToolButton*>(object))
        return static_cast<QAbstractButton*>(object);
    return nullptr;
}

bool isMenuKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
           (key.key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

// The point of a control where its keyboard menu opens: a list's current entry,
// else the middle of the control.
QPoint menuPointOf(QWidget* control)
{
    if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        const QRect item = view->visualRect(view->currentIndex());
        if (item.isValid() && view->viewport()->rect().intersects(item))
            return view->viewport()->mapTo(control, item.center());
    }
    return control->rect().center();
}

class KeyboardPolicyFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            // A dialog of the toolkit makes its first push button the default one
            // unless told otherwise; only a button box's buttons may be that.
            if (auto* push = qobject_cast<QPushButton*>(watched);
                push && !qobject_cast<QDialogButtonBox*>(push->parentWidget()))
                push->setAutoDefault(false);
            return false;
        case QEvent::ShortcutOverride: {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((isReturn(*key) && commandButton(watched)) || isMenuKey(*key)) {
                event->accept();
                return true;
            }
            return false;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget)
                return false;
            if (isReturn(*key)) {
                if (QAbstractButton* button = commandButton(widget); button && button->isEnabled()) {
                    if (!key->isAutoRepeat())
                        button->animateClick();
                    return true;
                }
                return false;
            }
            if (isMenuKey(*key)) {
                if (!key->isAutoRepeat())
                    openContextMenuByKey(widget);
                return true;
            }
            return false;
        }
        case QEvent::ContextMenu:
            // The display's own menu request for the Menu key comes to the window at the
            // mouse; the key itself opens the menu at the focused control instead.
            if (!watched->isWidgetType() && event->spontaneous() &&
                static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
                return true;
            return false;
        default:
            return false;
        }
    }
};

}  // namespace

void installKeyboardPolicy()
{
    installToolkitAccessibility();
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(new KeyboardPolicyFilter(QCoreApplication::instance()));
}

void openContextMenuByKey(QWidget* control)
{
    if (!control || !control->isEnabled() || blockedByModalWindow(control))
        return;
    const QPoint at = menuPointOf(control);
    const QPoint global = control->mapToGlobal(at);
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, global, QApplication::keyboardModifiers());
    const std::optional<QPoint> outer = keyboardMenuAt;
    keyboardMenuAt = global;
    QApplication::sendEvent(control, &request);
    keyboardMenuAt = outer;
}

QPoint popupPoint() { return keyboardMenuAt ? *keyboardMenuAt : QCursor::pos(); }

bool blockedByModalWindow(const QWidget* widget)
{
    if (!widget)
        return false;
    const QWidget* window = widget->window();
    // Whether `upper` was opened from `lower` (lower is among its owners).
    auto openedFrom = [](const QWidget* upper, const QWidget* lower) {
        for (const QWidget* w = upper->parentWidget(); w; w = w->parentWidget()) {
            if (w->window() == lower)
                return true;
        }
        return false;
    };
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible() || top->windowModality() == Qt::NonModal)
            continue;
        if (openedFrom(window, top))
            continue;
        if (top->windowModality() == Qt::ApplicationModal || openedFrom(top, window))
            return true;
    }
    return false;
}

}  // namespace buttons
