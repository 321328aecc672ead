/*
 * A label that acts as a pressable control: it takes the focus, shows a pointing-hand cursor and a
 * focus rectangle, and emits Click on a left click released inside it, on Enter or Return, or when
 * Space is released. Its first construction installs an accessibility factory, which makes it
 * appear to tools with the role given to the constructor, a plain-text name and a press action.
 * That action queues the click, and the click is checked again when it fires. event() claims plain
 * Space and Enter during the shortcut override so the window's shortcuts never take them, and
 * keyPressEvent and keyReleaseEvent then handle them. leftDown_ and spaceDown_ pair each press
 * with its release.
 */
#include "buttons/PressLabel.h"

#include "buttons/KeyboardPolicy.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextDocument>
#include <QTimer>

namespace {

class PressLabelAccessible final : public QAccessibleWidget {
public:
    // The role is read from the label once, when the interface is created.
    explicit PressLabelAccessible(PressLabel* label) : QAccessibleWidget(label, label->accessibleRole()) {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        // An explicit accessible name wins over the shown text.
        if (!label()->accessibleName().isEmpty())
            return label()->accessibleName();
        QString shown = label()->text();
        // Rich text is turned into plain text before it is read out, and runs of whitespace are
        // collapsed, so "<b>Open</b>  file" becomes "Open file"; a label that shows nothing is
        // named by its tool tip.
        if (Qt::mightBeRichText(shown)) {
            QTextDocument document;
            document.setHtml(shown);
            shown = document.toPlainText();
        }
        shown = shown.simplified();
        return shown.isEmpty() ? label()->toolTip() : shown;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // A disabled label offers no press action.
        if (label()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // The click is queued instead of emitted here, so a handler that opens a modal window does
        // not hold up the tool's call.
        if (label()->isEnabled() && !buttons::blockedByModalWindow(label()))
            label()->queueClick();
    }

private:
    PressLabel* label() const { return static_cast<PressLabel*>(widget()); }
};

QAccessibleInterface* pressLabelFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(PressLabel::staticMetaObject.className()))
        return nullptr;
    auto* label = qobject_cast<PressLabel*>(object);
    return label ? new PressLabelAccessible(label) : nullptr;
}

// Called in the base-class initializer so the factory is in place before the QLabel part exists;
// it returns the parent unchanged.
QWidget* withAccessibility(QWidget* parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(pressLabelFactory);
        return true;
    }();
    (void)installed;
    return parent;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

PressLabel::PressLabel(QWidget* parent, QAccessible::Role role) : PressLabel(QString(), parent, role) {}

PressLabel::PressLabel(const QString& text, QWidget* parent, QAccessible::Role role)
    : QLabel(text, withAccessibility(parent))
    , role_(role)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void PressLabel::queueClick()
{
    // The guarded pointer makes the zero-delay callback do nothing if the label was destroyed
    // first; enabled state and modal blocking are checked again when the callback runs.
    const QPointer<PressLabel> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->isEnabled() && !buttons::blockedByModalWindow(self))
            emit self->Click();
    });
}

bool PressLabel::event(QEvent* event)
{
    // Space and Enter on the focused label are its own, not the window's default button's.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is masked off so the keypad's Enter counts as a plain key.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Space || isEnter(key->key()))) {
            event->accept();
            return true;
        }
    }
    return QLabel::event(event);
}

void PressLabel::mousePressEvent(QMouseEvent* event)
{
    // A press of any other button clears the flag, so only a press that starts with the left
    // button can end in a click.
    leftDown_ = event->button() == Qt::LeftButton;
    event->accept();
}

void PressLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that was dragged off the label and released outside it does not click.
    const bool click = leftDown_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    leftDown_ = false;
    event->accept();
    if (click)
        emit Click();
}

void PressLabel::keyPressEvent(QKeyEvent* event)
{
    // Space only arms the click here; the click comes on release. Auto-repeated presses do not arm
    // it again.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            spaceDown_ = true;
        event->accept();
        return;
    }
    if (isEnter(event->key()) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        if (!event->isAutoRepeat())  // a held key clicks once
            emit Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PressLabel::keyReleaseEvent(QKeyEvent* event)
{
    // Only the first real release after an armed press clicks; auto-repeat releases are ignored.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && spaceDown_) {
        spaceDown_ = false;
        event->accept();
        emit Click();
        return;
    }
    QLabel::keyReleaseEvent(event);
}

void PressLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // The focus frame is inset by one pixel on each side so it stays inside the label's edge.
    option.rect = rect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void PressLabel::focusInEvent(QFocusEvent* event)
{
    QLabel::focusInEvent(event);
    // Repaints so the focus rectangle appears.
    update();
}

void PressLabel::focusOutEvent(QFocusEvent* event)
{
    // Losing the focus while Space is held disarms it, so releasing Space later does not click
    // this label.
    spaceDown_ = false;
    QLabel::focusOutEvent(event);
    update();
}
