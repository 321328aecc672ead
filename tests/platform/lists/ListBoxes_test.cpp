/*
 * Checks the file, folder and drive list widgets through their list-style accessors and their
 * signals, counted with QSignalSpy. Most cases list a folder made by ListsFixture, set a pattern
 * or path, then read ListCount, List and ListIndex. Some cases show the widget and drive it with
 * QTest mouse and key events at item rectangles, while others send key or focus events straight to
 * it. DriveListBox gets its drive list set directly and needs no folder.
 */
#include "ListsFixture.h"
#include "platform/lists/DirListBox.h"
#include "platform/lists/DriveListBox.h"
#include "platform/lists/FileListBox.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

using namespace platform;

TEST(FileListBox, ShowsTheFolderThroughItsPatternAndSelectsNothing)
{
    ListsFixture fx;
    FileListBox list;
    // Patterns are separated by semicolons; with this one the fixture folder yields five names,
    // the first a.jpg and the last x.jpeg.
    list.setPattern("*.jpg;*.bmp;*.avi;*.jpeg");
    ASSERT_TRUE(list.setPath(fx.path()).ok);
    EXPECT_EQ(list.ListCount(), 5);
    EXPECT_EQ(list.List(0), "a.jpg");
    EXPECT_EQ(list.List(4), "x.jpeg");
    // An index past the end gives an empty name rather than failing.
    EXPECT_EQ(list.List(5), "");
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.FileName(), "");

    // A new pattern refilters the current folder without another setPath, and matching ignores
    // case: *.avi finds movie.AVI.
    list.setPattern("*.avi");
    EXPECT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.List(0), "movie.AVI");
}

TEST(FileListBox, SettingListIndexSelectsAndClicksOnlyInsideTheList)
{
    ListsFixture fx;
    FileListBox list;
    list.setPattern("*.jpg");
    list.setPath(fx.path());
    QSignalSpy clicks(&list, &FileListBox::Click);

    EXPECT_TRUE(list.setListIndex(1));
    EXPECT_EQ(list.FileName(), "b.JPG");
    EXPECT_EQ(clicks.count(), 1);
    // With *.jpg there are two files, a.jpg and b.JPG, so 2 is past the end and -2 is below -1;
    // both are refused and leave index 1 and the click count alone.
    EXPECT_FALSE(list.setListIndex(2));
    EXPECT_FALSE(list.setListIndex(-2));
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(clicks.count(), 1);
    // -1 is accepted and clears the selection, but emits no Click.
    EXPECT_TRUE(list.setListIndex(-1));
    EXPECT_EQ(list.FileName(), "");
    EXPECT_EQ(clicks.count(), 1);
}

TEST(FileListBox, RefreshRereadsTheFolderAndClearsTheSelectionWithoutAClick)
{
    ListsFixture fx;
    FileListBox list;
    list.setPattern("*.jpg");
    list.setPath(fx.path());
    list.setListIndex(0);
    QSignalSpy clicks(&list, &FileListBox::Click);
    fx.touch("0first.JPG");
    QFile::remove(fx.path() + "/b.JPG");
    list.Refresh();
    EXPECT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.List(0), "0first.JPG");
    // Refresh drops the earlier selection of index 0 without firing Click.
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks.count(), 0);
}

TEST(FileListBox, AFolderThatCannotBeListedLeavesTheListAsItWas)
{
    ListsFixture fx;
    FileListBox list;
    list.setPattern("*.jpg");
    list.setPath(fx.path());
    // The failing result carries code 76, and Path and the two listed files stay from the earlier
    // folder.
    const Result r = list.setPath(fx.path() + "/gone");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.code, 76);
    EXPECT_EQ(list.Path(), fx.path());
    EXPECT_EQ(list.ListCount(), 2);
}

TEST(FileListBox, MouseClicksKeysAndTheRightButton)
{
    ListsFixture fx;
    FileListBox list;
    list.setPattern("*.jpg");
    list.setPath(fx.path());
    list.resize(200, 200);
    list.show();
    QSignalSpy clicks(&list, &FileListBox::Click);
    QSignalSpy downs(&list, &FileListBox::MouseDown);
    QSignalSpy keys(&list, &FileListBox::KeyUp);
    const QPoint second = list.visualItemRect(list.item(1)).center();

    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);  // the selected file again
    // Clicking the already selected file emits Click again even though the index does not change.
    EXPECT_EQ(clicks.count(), 2);
    // The right button opens a menu on the selection as it is.
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, list.visualItemRect(list.item(0)).center());
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(clicks.count(), 2);
    // MouseDown counts every press, left or right: two left clicks and one right click make three.
    EXPECT_EQ(downs.count(), 3);

    QTest::keyClick(&list, Qt::Key_Delete);
    ASSERT_EQ(keys.count(), 1);
}

// A held key as a busy program may read it from the X server: pairs of a release
// and a press with one time stamp, none of them marked as a repeat. KeyUp comes
// once, for the real release; a new press of the key after a real release is a
// new press.
TEST(FileListBox, AHeldKeyWhoseRepeatsAreUnmarkedGivesOneKeyUp)
{
    FileListBox list;
    QSignalSpy keys(&list, &FileListBox::KeyUp);
    // Delivers each event synchronously with a chosen time stamp, so the spacing of repeats is set
    // by the case rather than the clock.
    auto send = [&list](QEvent::Type type, quint64 timestamp) {
        QKeyEvent event(type, Qt::Key_Delete, Qt::NoModifier);
        event.setTimestamp(timestamp);
        QCoreApplication::sendEvent(&list, &event);
    };
    send(QEvent::KeyPress, 1000);
    // There are 46 release and press pairs, at t = 1500, 1533, up to 2985, each pair sharing one
    // time stamp; none may give a KeyUp.
    for (quint64 t = 1500; t < 3000; t += 33) {
        send(QEvent::KeyRelease, t);
        send(QEvent::KeyPress, t);
    }
    EXPECT_EQ(keys.count(), 0);
    send(QEvent::KeyRelease, 3100);
    // The last release has no press after it, so its KeyUp comes later from the event loop, which
    // wait runs for up to two seconds.
    ASSERT_TRUE(keys.wait(2000)) << "the real release gave no KeyUp";
    EXPECT_EQ(keys.count(), 1);

    // Released, then pressed again at once: the release acts before the new press.
    send(QEvent::KeyPress, 4000);
    send(QEvent::KeyRelease, 4050);
    // This press has a different stamp from the release at 4050, so that release counts as real
    // and its KeyUp is emitted at once, with no wait.
    send(QEvent::KeyPress, 4090);
    EXPECT_EQ(keys.count(), 2);
    send(QEvent::KeyRelease, 4150);
    ASSERT_TRUE(keys.wait(2000));
    EXPECT_EQ(keys.count(), 3);
}

TEST(DirListBox, ShowsTheFolderItsAncestorsAndVisibleSubfolders)
{
    ListsFixture fx;
    DirListBox dirs;
    QSignalSpy changes(&dirs, &DirListBox::Change);
    ASSERT_TRUE(dirs.setPath(fx.path()).ok);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(dirs.ListIndex(), -1);
    // Negative indexes reach the current folder and its ancestors: -1 is the folder itself and -2
    // its parent.
    EXPECT_EQ(dirs.List(-1), fx.path());
    EXPECT_EQ(dirs.List(-2), QFileInfo(fx.path()).absolutePath());
    // ListCount counts only the subfolders, indexed from 0.
    EXPECT_EQ(dirs.ListCount(), 3);
    EXPECT_EQ(dirs.List(0), fx.path() + "/alpha");
    EXPECT_EQ(dirs.List(2), fx.path() + "/Sub");

    dirs.setPath(fx.path() + "/");  // the same folder
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(dirs.setPath(fx.path() + "/missing").ok);
    EXPECT_EQ(dirs.Path(), fx.path());
    EXPECT_EQ(changes.count(), 1);
}

TEST(DirListBox, AClickSelectsAndADoubleClickOpens)
{
    ListsFixture fx;
    DirListBox dirs;
    dirs.setPath(fx.path());
    dirs.resize(300, 400);
    dirs.show();
    QSignalSpy clicks(&dirs, &DirListBox::Click);
    QSignalSpy changes(&dirs, &DirListBox::Change);
    // count() is the widget's row count, which includes the ancestor and current-folder rows,
    // while ListIndex counts from the first subfolder; so the last row is ListIndex 2.
    const int subRow = dirs.count() - 1;  // "Sub", the last subfolder
    const QPoint at = dirs.visualItemRect(dirs.item(subRow)).center();
    QTest::mouseClick(dirs.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(dirs.ListIndex(), 2);
    EXPECT_EQ(dirs.Path(), fx.path());
    QTest::mouseDClick(dirs.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dirs.Path(), fx.path() + "/Sub");
    EXPECT_EQ(changes.count(), 1);
    QTest::keyClick(&dirs, Qt::Key_Up);
    QTest::keyClick(&dirs, Qt::Key_Return);
    EXPECT_EQ(dirs.Path(), fx.path());
}

TEST(DriveListBox, SelectsTheDriveOfAPathAndChangesOnlyWhenTheUserPicks)
{
    DriveListBox drives;
    drives.setDrives({"/", "/home", "/media/usb"});
    QSignalSpy changes(&drives, &DriveListBox::Change);
    // The listed drive holding the path is chosen: /media/usb/pictures gets /media/usb rather than
    // /, and /tmp, under no other entry, gets /.
    drives.setDrive("/media/usb/pictures");
    EXPECT_EQ(drives.Drive(), "/media/usb");
    drives.setDrive("/tmp");
    EXPECT_EQ(drives.Drive(), "/");
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(drives.ListCount(), 3);
    EXPECT_EQ(drives.List(1), "/home");

    drives.setCurrentIndex(1);
    // Change follows activated, the signal of a user's choice, not setCurrentIndex or setDrive.
    emit drives.activated(1);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(drives.Drive(), "/home");
}

// The focus given back to the list (a message box closed, Tab) neither selects a
// file nor clicks: with none selected none stays selected, a selected one stays.
TEST(FileListBox, TheFocusComingBackSelectsNothing)
{
    ListsFixture fx;
    QWidget window;
    auto* list = new FileListBox(&window);
    auto* other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    list->setPattern("*.jpg");
    list->setPath(fx.path());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(list, &FileListBox::Click);
    // Runs once with no selection and once with index 1; clicks are cleared after setListIndex so
    // only the focus changes are counted.
    for (int selected : {-1, 1}) {
        list->setListIndex(selected);
        clicks.clear();
        for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::TabFocusReason, Qt::OtherFocusReason}) {
            // Focus moves to the other widget first, so each setFocus below is a real return of
            // focus for the given reason.
            other->setFocus();
            list->setFocus(reason);
            EXPECT_TRUE(list->hasFocus());
            EXPECT_EQ(list->ListIndex(), selected) << reason;
            EXPECT_EQ(list->selectedItems().size(), selected < 0 ? 0 : 1) << reason;
        }
        EXPECT_EQ(clicks.count(), 0) << selected;
    }
}
