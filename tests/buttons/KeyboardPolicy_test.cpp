// The keys every window shares: Return presses the focused command button or push
// button and goes to the default button only from a text box or a control without
// a Return of its own; the Menu key and Shift+F10 open the focused control's menu at
// that control (a button's right-button action, else the window's menu); assistive
// tools work the toolkit's buttons as a click and name drop-down lists by their
// label; a window that a modal window blocks takes no press from an assistive tool.
#include "ButtonTestSupport.h"

#include "buttons/ButtonPress.h"
#include "buttons/KeyboardPolicy.h"
#include "buttons/PressLabel.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace {

QAccessibleActionInterface* actions(QObject* o)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(o);
    return face ? face->actionInterface() : nullptr;
}

// A window that records the keyboard menus that reach it.
class MenuWindow : public QWidget {
public:
    QStringList* log = nullptr;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (event->reason() != QContextMenuEvent::Keyboard) {
            event->ignore();
            return;
        }
        QWidget* at = childAt(event->pos());
        *log << QString("window menu at %1").arg(at ? at->objectName() : QString("window"));
        *log << QString("popup at %1").arg(buttons::popupPoint() == mapToGlobal(event->pos()) ? "request" : "mouse");
    }
};

class KeyboardPolicy : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<MenuWindow>();
        window->log = &log;
        window->resize(400, 300);
        ok = addButton("cmdOK", {{"Caption", "OK"}}, {10, 10, 80, 24});
        ok->setDefault(true);
        other = addButton("cmdOther", {{"Caption", "Other"}}, {100, 10, 80, 24});
        check = addButton("chkThing", {{"Caption", "Thing"}, {"Mode", 1}}, {190, 10, 80, 24});
        withMenu = addButton("cmdMenu", {{"Caption", "Menu"}}, {280, 10, 80, 24});
        buttons::connectMouseDown(withMenu, window.get(), [this](int button, int, float x, float y) {
            log << QString("cmdMenu down %1 at %2,%3").arg(button).arg(x).arg(y);
        });
        text = new QLineEdit(window.get());
        text->setObjectName("text");
        text->setGeometry(10, 50, 100, 22);
        push = new QPushButton("Push", window.get());
        push->setObjectName("push");
        push->setGeometry(120, 50, 80, 24);
        connect(push, "push");
        list = new QListWidget(window.get());
        list->setObjectName("list");
        list->setGeometry(10, 90, 150, 100);
        list->addItems({"a", "b"});
        list->setCurrentRow(0);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    StyledButton* addButton(const QString& name, const PropertyBag& design, QRect place)
    {
        StyledButton* b = createStyledButton(window.get(), ButtonDesign{name, place, design});
        b->show();
        QObject::connect(b, &StyledButton::Click, b, [this, b] { log << b->objectName() + " Click"; });
        return b;
    }

    void connect(QAbstractButton* b, const QString& name)
    {
        QObject::connect(b, &QAbstractButton::clicked, b, [this, name] { log << name + " clicked"; });
    }

    // The key as the display gives it to the window: shortcuts are tried first.
    QStringList keyOn(QWidget* focus, Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        focus->setFocus();
        log.clear();
        QTest::keyClick(window->windowHandle(), key, mods);
        QTest::qWait(150);  // a push button's click is animated
        return std::exchange(log, {});
    }

    std::unique_ptr<MenuWindow> window;
    StyledButton* ok = nullptr;
    StyledButton* other = nullptr;
    StyledButton* check = nullptr;
    StyledButton* withMenu = nullptr;
    QLineEdit* text = nullptr;
    QPushButton* push = nullptr;
    QListWidget* list = nullptr;
    QStringList log;
};

TEST_F(KeyboardPolicy, ReturnPressesTheFocusedButtonAndReachesTheDefaultOnlyFromControlsWithoutOne)
{
    const struct {
        const char* focus;
        QStringList clicked;
    } cases[] = {
        {"text", {"cmdOK Click"}},      // a text box has no Return of its own
        {"cmdOther", {"cmdOther Click"}},  // a focused command button presses itself
        {"cmdOK", {"cmdOK Click"}},
        {"chkThing", {"cmdOK Click"}},  // a check button leaves Return to the default button
        {"push", {"push clicked"}},      // the toolkit's push button presses itself, never the default
        {"list", {"cmdOK Click"}},       // a list without a double-click action
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        auto* focus = window->findChild<QWidget*>(c.focus);
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(keyOn(focus, Qt::Key_Return), c.clicked);
        EXPECT_EQ(keyOn(focus, Qt::Key_Enter, Qt::KeypadModifier), c.clicked);
    }
    EXPECT_FALSE(check->Value());
}

TEST_F(KeyboardPolicy, TheMenuKeyAndShiftF10OpenTheFocusedControlsMenuAtIt)
{
    const QString middle = QString("%1,%2").arg(withMenu->rect().center().x()).arg(withMenu->rect().center().y());
    for (const auto& [key, mods] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers{}},
                                    std::pair{Qt::Key_F10, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
        SCOPED_TRACE(key);
        // A button whose right button has an action: that action, in its middle.
        EXPECT_EQ(keyOn(withMenu, key, mods), QStringList{"cmdMenu down 2 at " + middle});
        // A control without a menu of its own: the window's menu, at that control.
        EXPECT_EQ(keyOn(other, key, mods), (QStringList{"window menu at cmdOther", "popup at request"}));
        // A text box opens its own menu (cut, copy, paste) at its cursor.
        EXPECT_EQ(keyOn(text, key, mods), QStringList{});
        QWidget* own = QApplication::activePopupWidget();
        ASSERT_NE(own, nullptr) << "the text box's own menu did not open";
        own->close();
    }
    // Shift+F10 is no other key's: a plain F10 stays the window's.
    EXPECT_EQ(keyOn(other, Qt::Key_F10), QStringList{});
}

TEST_F(KeyboardPolicy, AnAssistiveToolWorksTheToolkitsButtonsAsAClick)
{
    auto* radio = new QRadioButton("&Built-in", window.get());
    auto* box = new QCheckBox("Box", window.get());
    radio->setGeometry(10, 200, 100, 20);
    box->setGeometry(120, 200, 100, 20);
    connect(radio, "radio");
    connect(box, "box");
    radio->show();
    box->show();
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(radio), static_cast<QAbstractButton*>(box)}) {
        for (const QString& action :
             {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
            SCOPED_TRACE((b->text() + " " + action).toStdString());
            b->setChecked(false);
            log.clear();
            ASSERT_NE(actions(b), nullptr);
            actions(b)->doAction(action);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !log.isEmpty(); }, 2000));
            EXPECT_TRUE(b->isChecked());
        }
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(radio)->text(QAccessible::Name), "Built-in");
}

TEST_F(KeyboardPolicy, ADropDownListIsNamedByItsLabelAndShowsItsEntryAsItsValue)
{
    auto* label = new QLabel("&Zoom", window.get());
    auto* zoom = new QComboBox(window.get());
    label->setBuddy(zoom);
    zoom->addItems({"25%", "35%"});
    zoom->setCurrentIndex(1);
    auto* named = new QComboBox(window.get());
    named->setAccessibleName("Interval");
    named->setEditable(true);
    named->setEditText("30");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(zoom);
    EXPECT_EQ(face->role(), QAccessible::ComboBox);
    EXPECT_EQ(face->text(QAccessible::Name), "Zoom");
    EXPECT_EQ(face->text(QAccessible::Value), "35%");
    ASSERT_GE(face->childCount(), 1);
    EXPECT_EQ(face->child(0)->object(), zoom->view());
    QAccessibleInterface* other = QAccessible::queryAccessibleInterface(named);
    EXPECT_EQ(other->text(QAccessible::Name), "Interval");
    EXPECT_EQ(other->text(QAccessible::Value), "30");
}

TEST_F(KeyboardPolicy, AWindowThatAModalWindowBlocksTakesNoPressFromAnAssistiveTool)
{
    auto* label = new PressLabel("link", window.get());
    QObject::connect(label, &PressLabel::Click, label, [this] { log << "link Click"; });
    label->show();
    QDialog modal(window.get());
    modal.setModal(true);
    modal.resize(100, 60);
    StyledButton* inside = createStyledButton(&modal, ButtonDesign{"cmdInside", {5, 5, 80, 24}, {{"Caption", "In"}}});
    QObject::connect(inside, &StyledButton::Click, inside, [this] { log << "cmdInside Click"; });
    modal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal));
    EXPECT_TRUE(buttons::blockedByModalWindow(other));
    EXPECT_FALSE(buttons::blockedByModalWindow(inside));
    log.clear();
    for (QObject* blocked : std::initializer_list<QObject*>{other, push, label, check})
        actions(blocked)->doAction(QAccessibleActionInterface::pressAction());
    actions(inside)->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.contains("cmdInside Click"); }, 2000));
    QTest::qWait(StyledButton::kAnimateClickMs + 100);
    EXPECT_EQ(log, QStringList{"cmdInside Click"});
    EXPECT_FALSE(check->Value());

    // A press queued before the modal window opened clicks nothing once it is open.
    modal.hide();
    log.clear();
    actions(other)->doAction(QAccessibleActionInterface::pressAction());
    modal.show();
    QTest::qWait(StyledButton::kAnimateClickMs + 100);
    EXPECT_EQ(log, QStringList{});
    modal.hide();
    actions(other)->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.contains("cmdOther Click"); }, 2000));
}

}  // namespace
