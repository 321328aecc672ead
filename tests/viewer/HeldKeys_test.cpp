// A held key acts once. The X server repeats a held key as pairs of release and
// press, both marked as repeats; every handler of the program's windows that acts
// on a key's release or press does its work for the first press (or the one real
// release) alone: the viewer's Delete key deletes one file, Space on its Delete
// button one file, a button's access key, Enter on a window's default button and
// Esc on its cancel button click once, Enter on a link label clicks once, and the
// main window's hot keys (F3 and Ctrl+Alt+C take a picture) act once.
#include "MainWindowHarness.h"
#include "ViewerHarness.h"
#include "buttons/ButtonContainer.h"
#include "buttons/PressLabel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

// Holds key on window as the X server does: one press, then `repeats` pairs of an
// auto-repeated release and press, then the real release. Every event goes the
// way a key of the display goes (shortcuts included).
void holdKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int repeats = 12)
{
    QWindow* window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ")
                         : key == Qt::Key_Return ? QStringLiteral("\r")
                         : key == Qt::Key_Escape ? QStringLiteral("\x1b")
                                                 : QString();
    auto send = [&](QEvent::Type type, bool repeat) {
        qt_handleKeyEvent(window, type, key, modifiers, text, repeat);
        QCoreApplication::processEvents();
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < repeats; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    send(QEvent::KeyRelease, false);
    QCoreApplication::processEvents();
}

void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A viewer on screen over 20 pictures of the snapshot folder, the first selected.
struct ViewerOverPictures : ViewerHarness {
    explicit ViewerOverPictures(int noConfirm)
    {
        for (int i = 0; i < 20; ++i)
            bmp(s.PicturePath, QStringLiteral("p%1.bmp").arg(i, 2, 10, QChar('0')));
        s.NoConfirmDelete = static_cast<int16_t>(noConfirm);
        open();
        showActive(*v);
        select("p00.bmp");
    }
    int left() const { return int(QDir(s.PicturePath).entryList(QDir::Files).size()); }
};

// Buttons on a plain window: one with an access key, the default and the cancel
// button; each counts its clicks.
struct ButtonWindow {
    QWidget window;
    StyledButton* access = nullptr;
    StyledButton* ok = nullptr;
    StyledButton* cancel = nullptr;
    PressLabel* link = nullptr;
    int clicks[4] = {};

    ButtonWindow()
    {
        window.resize(300, 200);
        StyledButton** made[3] = {&access, &ok, &cancel};
        const char* captions[3] = {"&Delete", "OK", "Cancel"};
        for (int i = 0; i < 3; ++i) {
            auto* b = new StyledButton(&window);
            b->setCaption(captions[i]);
            b->setGeometry(10, 10 + 40 * i, 100, 30);
            QObject::connect(b, &StyledButton::Click, [this, i] { ++clicks[i]; });
            *made[i] = b;
        }
        ButtonContainer::of(&window)->setDefaultButton(ok);
        ButtonContainer::of(&window)->setCancelButton(cancel);
        link = new PressLabel(&window);
        link->setText("link");
        link->setGeometry(150, 10, 100, 30);
        link->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(link, &PressLabel::Click, [this] { ++clicks[3]; });
        showActive(window);
    }
};

}  // namespace

TEST(HeldKeys, EachHandlerActsOncePerPress)
{
    struct Case {
        const char* name;
        // Holds the key and returns what it did, to compare with `once`.
        std::function<int()> hold;
        int once;
    };
    const Case cases[] = {
        {"viewer: Delete in the file list deletes one file",
         [] {
             ViewerOverPictures h(-1);
             h.files()->setFocus();
             holdKey(h.files(), Qt::Key_Delete);
             // The list acts on the real release once it is sure no repeat follows.
             if (!QTest::qWaitFor([&h] { return h.left() < 20; }, 2000))
                 return 0;
             return 20 - h.left();
         },
         1},
        {"viewer: Space on the Delete button deletes one file",
         [] {
             ViewerOverPictures h(1);
             auto* del = child<StyledButton>(*h.v, "StyledButton1", 0);
             del->setFocus();
             holdKey(del, Qt::Key_Space);
             return 20 - h.left();
         },
         1},
        {"button: its access key clicks once",
         [] {
             ButtonWindow w;
             holdKey(&w.window, Qt::Key_D, Qt::AltModifier);
             return w.clicks[0];
         },
         1},
        {"button: Enter on the default button clicks once",
         [] {
             ButtonWindow w;
             w.ok->setFocus();
             holdKey(&w.window, Qt::Key_Return);
             return w.clicks[1];
         },
         1},
        {"button: Esc on the cancel button clicks once",
         [] {
             ButtonWindow w;
             w.access->setFocus();
             holdKey(&w.window, Qt::Key_Escape);
             return w.clicks[2];
         },
         1},
        {"link label: Enter clicks once",
         [] {
             ButtonWindow w;
             w.link->setFocus();
             holdKey(w.link, Qt::Key_Return);
             return w.clicks[3];
         },
         1},
        {"main window: F3 takes one picture",
         [] {
             MainWindowHarness h;
             frmMain& m = h.start();
             showActive(m);
             QTest::keyClick(&m, Qt::Key_F2);  // the preview runs
             holdKey(&m, Qt::Key_F3);
             return int(QDir(h.s.PicturePath).entryList(QDir::Files).size());
         },
         1},
        {"main window: Ctrl+Alt+C takes one picture",
         [] {
             MainWindowHarness h;
             frmMain& m = h.start();
             showActive(m);
             QTest::keyClick(&m, Qt::Key_F2);
             holdKey(&m, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
             return int(QDir(h.s.PicturePath).entryList(QDir::Files).size());
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.hold(), c.once) << c.name;
    }
}
