/*
 * Gives the toolkit's own check boxes, option buttons, push buttons and drop-down lists
 * accessibility interfaces of their own, and registers them with Qt's accessibility framework
 * through a single factory. A button's name is its accessible name, else its caption passed
 * through buttons::captionText, else its tooltip. Its press and toggle actions both queue a click
 * with animateClick. A drop-down list reports its label as its name and its shown entry as its
 * value. Its list view is child 0, an editable box's line edit is child 1, and its press or
 * show-menu action opens or closes the popup.
 */
#include "buttons/ToolkitAccessible.h"

#include "buttons/AccessKey.h"
#include "buttons/KeyboardPolicy.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class ToolkitButtonAccessible final : public QAccessibleWidget {
public:
    ToolkitButtonAccessible(QAbstractButton* button, QAccessible::Role role) : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (!button()->accessibleName().isEmpty())
                return button()->accessibleName();
            const QString caption = buttons::captionText(button()->text());
            return caption.isEmpty() ? button()->toolTip() : caption;
        }
        return QAccessibleWidget::text(t);
    }

    // Checkable and checked are set only for checkable buttons. Pressed follows isDown, so a click
    // queued by animateClick shows as pressed until it fires.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const QAbstractButton* b = button();
        if (b->isCheckable()) {
            s.checkable = true;
            s.checked = b->isChecked();
        }
        s.pressed = b->isDown();
        if (const auto* push = qobject_cast<const QPushButton*>(b))
            s.defaultButton = push->isDefault();
        return s;
    }

    // A disabled button lists only the base class's actions. An enabled one lists press, plus
    // toggle when it is checkable.
    QStringList actionNames() const override
    {
        QStringList names;
        if (button()->isEnabled()) {
            names << pressAction();
            if (button()->isCheckable())
                names << toggleAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    // Press and toggle give the same single click. A disabled button, or one under a modal window,
    // ignores the action without any report.
    void doAction(const QString& action) override
    {
        if (action != pressAction() && action != toggleAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // The click, queued as the toolkit queues it: the tool's call returns before
        // whatever the click opens (a modal window) runs.
        if (button()->isEnabled() && !buttons::blockedByModalWindow(button()))
            button()->animateClick();
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A drop-down list as assistive tools see it: its name is its label (its accessible
// name), not the entry it shows, which is its value; its list is its first child
// and its text field, when it has one, its second.
class NamedComboAccessible final : public QAccessibleWidget {
public:
    explicit NamedComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return name();
        case QAccessible::Value:
            return value();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // Must stay in step with child and indexOfChild: index 1 exists only while the box is editable
    // and has a line edit.
    int childCount() const override { return box()->isEditable() && box()->lineEdit() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable() && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (box()->lineEdit() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    // Only the line edit is hit-tested, after mapping the screen point into it. Any other point,
    // including one over the list view, gives nullptr.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (box()->isEditable() && box()->lineEdit() &&
            box()->lineEdit()->rect().contains(box()->lineEdit()->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // Expanded means the popup's view is visible at this moment.
        s.expanded = box()->view()->isVisible();
        s.editable = box()->isEditable();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!box()->isEnabled() || buttons::blockedByModalWindow(box()))
            return;
        // The action toggles the popup: a visible popup is hidden, a hidden one is shown.
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }

    // Its accessible name, else the label whose buddy it is, else what it shows.
    QString name() const
    {
        if (!box()->accessibleName().isEmpty())
            return box()->accessibleName();
        if (QWidget* parent = box()->parentWidget()) {
            // Only direct children of the box's parent are searched, so a label placed under
            // another widget is not found. The first label whose buddy is this box wins.
            for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                if (label->buddy() == box())
                    return buttons::captionText(label->text());
            }
        }
        // With no accessible name and no label, the name equals the value.
        return value();
    }
    QString value() const { return box()->isEditable() && box()->lineEdit() ? box()->lineEdit()->text() : box()->currentText(); }
};

QAccessibleInterface* toolkitControlFactory(const QString& className, QObject* object)
{
    // The combo box is matched with qobject_cast, so its subclasses match too. The buttons are
    // matched by exact class name, so their subclasses get nullptr here and keep their default
    // interface.
    if (auto* box = qobject_cast<QComboBox*>(object); box && object->isWidgetType())
        return new NamedComboAccessible(box);
    if (className == QLatin1String("QCheckBox"))
        return new ToolkitButtonAccessible(static_cast<QCheckBox*>(object), QAccessible::CheckBox);
    if (className == QLatin1String("QRadioButton"))
        return new ToolkitButtonAccessible(static_cast<QRadioButton*>(object), QAccessible::RadioButton);
    if (className == QLatin1String("QPushButton"))
        return new ToolkitButtonAccessible(static_cast<QPushButton*>(object), QAccessible::Button);
    return nullptr;
}

}  // namespace

namespace buttons {

void installToolkitAccessibility()
{
    // A function-local static is initialised only once, even with concurrent calls, so repeated
    // calls register the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(toolkitControlFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace buttons
