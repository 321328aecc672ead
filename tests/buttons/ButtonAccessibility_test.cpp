// The buttons as assistive tools read and work them. The interface is queried
// directly: under the offscreen platform no tool is attached and QAccessible
// reports itself inactive, but the query works all the same.
#include "ButtonTestSupport.h"
#include "core/ButtonCodes.h"

#include "buttons/AccessKey.h"

#include <QAccessible>
#include <QFrame>

namespace {

QAccessibleInterface* accessible(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    // A missing interface records a failure, but null is still returned to the caller.
    EXPECT_NE(iface, nullptr);
    return iface;
}

QAccessibleActionInterface* actions(QWidget* w) { return accessible(w)->actionInterface(); }

class ButtonAccessibility : public ShownWindow {
protected:
    // The row is the number of StyledButtons already under the parent, counting descendants. So
    // names run cmd0, cmd1, and so on within each parent, and each button sits 40 px below the one
    // before: row 2 is at y = 90.
    StyledButton* button(const PropertyBag& design, QWidget* parent = nullptr)
    {
        QWidget* on = parent ? parent : window.get();
        const int row = on->findChildren<StyledButton*>().size();
        StyledButton* b = addButton(on, "cmd" + QString::number(row), design, QRect(10, 10 + 40 * row, 90, 30));
        // Each button is watched, so its events reach the recorder's log under its name.
        recorder.watch(b, true);
        return b;
    }

    EventRecorder recorder;
};

TEST_F(ButtonAccessibility, EachModeHasTheRoleOfItsKind)
{
    // Modes 0, 1 and 2 are the command, check and option kinds.
    const std::pair<int, QAccessible::Role> cases[] = {
        {0, QAccessible::Button}, {1, QAccessible::CheckBox}, {2, QAccessible::RadioButton}};
    for (auto [mode, role] : cases)
        EXPECT_EQ(accessible(button({{"Mode", mode}}))->role(), role) << "mode " << mode;

    // A mode changed at run time is read anew.
    StyledButton* b = button({});
    ASSERT_EQ(accessible(b)->role(), QAccessible::Button);
    // The role is read from the button's mode on each query, not fixed when the button is created.
    b->setMode(buttons::kModeCheck);
    EXPECT_EQ(accessible(b)->role(), QAccessible::CheckBox);
}

TEST(ButtonCaptionText, MarkersAndLineBreaksAreNotRead)
{
    // A single & marks the access key and is dropped, && reads as one &, and || and \r\n each read
    // as a space. A trailing lone & is kept. For example, "&&&Help" gives & from the pair, then
    // the marker before H is dropped, leaving "&Help".
    const std::pair<const char*, const char*> cases[] = {
        {"&Video Size", "Video Size"},
        {"Save && Quit", "Save & Quit"},
        {"A&&B &Cancel", "A&B Cancel"},
        {"&&&Help", "&Help"},
        {"Fit to||&Window", "Fit to Window"},
        {"Two\r\nlines", "Two lines"},
        {"Drag &", "Drag &"},
        {"", ""},
    };
    for (auto [caption, text] : cases)
        EXPECT_EQ(buttons::captionText(caption), QString(text)) << caption;
}

TEST_F(ButtonAccessibility, TheNameIsTheCaptionAsShownWithTheAccessKeyBeside)
{
    StyledButton* b = button({{"Caption", "&Video Size"}});
    b->setToolTip("Choose the capture size");
    EXPECT_EQ(accessible(b)->text(QAccessible::Name), "Video Size");
    // The access key comes from the letter after the marker, V in "&Video Size", shown in the
    // platform's native text.
    EXPECT_EQ(accessible(b)->text(QAccessible::Accelerator), QKeySequence("Alt+V").toString(QKeySequence::NativeText));
    EXPECT_EQ(accessible(b)->text(QAccessible::Description), "Choose the capture size");
    b->setCaption("Save && Quit");
    EXPECT_EQ(accessible(b)->text(QAccessible::Name), "Save & Quit");
    // A window's own accessible name wins over the caption.
    b->setAccessibleName("Leave");
    EXPECT_EQ(accessible(b)->text(QAccessible::Name), "Leave");
}

// With an empty caption the tooltip becomes the name, so the description is left empty rather than
// repeating it. A caption set later takes the name back.
TEST_F(ButtonAccessibility, APictureOnlyButtonIsNamedByItsToolTip)
{
    StyledButton* b = button({{"Caption", ""}, {"Image", QVariant::fromValue(testBitmap())}});
    b->setToolTip("Snapshot");
    EXPECT_EQ(accessible(b)->text(QAccessible::Name), "Snapshot");
    EXPECT_EQ(accessible(b)->text(QAccessible::Description), "");
    b->setCaption("&Snap");
    EXPECT_EQ(accessible(b)->text(QAccessible::Name), "Snap");
}

TEST_F(ButtonAccessibility, StatesFollowEnabledValueFocusAndTheDefaultButton)
{
    auto* panel = new QFrame(window.get());
    panel->setGeometry(200, 0, 200, 300);
    StyledButton* command = button({{"Caption", "&Start"}});
    StyledButton* check = button({{"Caption", "S&ound"}, {"Mode", 1}});
    StyledButton* inPanel = button({{"Caption", "Stop"}}, panel);
    // The window must be shown for focus to be given and reported.
    show();

    QAccessible::State s = accessible(command)->state();
    EXPECT_FALSE(s.disabled);
    EXPECT_FALSE(s.checkable);
    EXPECT_TRUE(s.focusable);
    EXPECT_FALSE(s.defaultButton);

    command->setEnabled(false);
    EXPECT_TRUE(accessible(command)->state().disabled);
    // Disabling the panel disables the button on it, and the state follows the panel.
    panel->setEnabled(false);
    EXPECT_TRUE(accessible(inPanel)->state().disabled);
    panel->setEnabled(true);
    EXPECT_FALSE(accessible(inPanel)->state().disabled);

    EXPECT_TRUE(accessible(check)->state().checkable);
    EXPECT_FALSE(accessible(check)->state().checked);
    check->setValue(true);
    EXPECT_TRUE(accessible(check)->state().checked);

    check->setFocus();
    EXPECT_TRUE(accessible(check)->state().focused);
    EXPECT_FALSE(accessible(inPanel)->state().focused);

    // The default button is set through the window's ButtonContainer, even for a button on a child
    // panel.
    ButtonContainer::of(window.get())->setDefaultButton(inPanel);
    EXPECT_TRUE(accessible(inPanel)->state().defaultButton);
    EXPECT_FALSE(accessible(check)->state().defaultButton);
}

TEST_F(ButtonAccessibility, PressClicksLikeTheKeyboard)
{
    StyledButton* command = button({{"Caption", "&Start"}});
    StyledButton* check = button({{"Caption", "S&ound"}, {"Mode", 1}});
    // Press is the first action offered, and its key binding is the Alt+S access key from
    // "&Start".
    EXPECT_EQ(actions(command)->actionNames().first(), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(actions(command)->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList{QKeySequence("Alt+S").toString(QKeySequence::NativeText)});
    EXPECT_TRUE(actions(check)->actionNames().contains(QAccessibleActionInterface::toggleAction()));

    // The press is queued: it shows the pressed look at once and clicks from the event loop.
    actions(command)->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(recorder.log().isEmpty());
    EXPECT_TRUE(command->stateFlags() & StyledButton::kFlagPressed);
    EXPECT_TRUE(accessible(command)->state().pressed);
    // QTRY_COMPARE runs the event loop until the queued click arrives. The pressed flag is cleared
    // when the click fires.
    QTRY_COMPARE(recorder.log().size(), 1);
    EXPECT_FALSE(command->stateFlags() & StyledButton::kFlagPressed);
    actions(check)->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_COMPARE(recorder.log().size(), 2);
    actions(check)->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(recorder.log().size(), 3);
    // A check button's Click carries its new value: toggle sets it to 1, then press clears it to
    // 0.
    EXPECT_EQ(recorder.take(), (QStringList{"cmd0 Click", "cmd1 Click 1", "cmd1 Click 0"}));

    // A disabled button, or one hidden with the panel it sits on, offers nothing to
    // press, and pressing anyway does nothing.
    command->setEnabled(false);
    EXPECT_FALSE(actions(command)->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions(command)->doAction(QAccessibleActionInterface::pressAction());
    // Waiting three times the click animation lets any queued click fire before the log is
    // checked.
    QTest::qWait(3 * StyledButton::kAnimateClickMs);
    EXPECT_TRUE(recorder.take().isEmpty());
    auto* panel = new QFrame(window.get());
    // This button is on a hidden panel, so it offers no actions.
    StyledButton* onPanel = button({{"Caption", "Full Screen"}, {"Mode", 1}}, panel);
    panel->hide();
    for (const QString& action : {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction()}) {
        EXPECT_FALSE(actions(onPanel)->actionNames().contains(action));
        actions(onPanel)->doAction(action);
    }
    QTest::qWait(3 * StyledButton::kAnimateClickMs);
    EXPECT_TRUE(recorder.take().isEmpty());
    // Neither the press nor the toggle changed the hidden check button's value.
    EXPECT_FALSE(onPanel->Value());
    panel->show();
    // Once the panel is shown again, the press works.
    actions(onPanel)->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(recorder.log().size(), 1);
}

TEST_F(ButtonAccessibility, PressingAnOptionSelectsItInItsGroupOnce)
{
    // Two option buttons under the same window form one group, and the first starts chosen.
    StyledButton* first = button({{"Mode", 2}, {"Value", true}});
    StyledButton* second = button({{"Mode", 2}});
    actions(second)->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(second->Value());
    EXPECT_FALSE(first->Value());
    EXPECT_FALSE(accessible(first)->state().checked);
    // An option already chosen stays chosen and raises nothing.
    actions(second)->doAction(QAccessibleActionInterface::toggleAction());
    QTest::qWait(3 * StyledButton::kAnimateClickMs);
    EXPECT_TRUE(second->Value());
    EXPECT_EQ(recorder.take(), QStringList{"cmd1 Click 1"});
}

}  // namespace
