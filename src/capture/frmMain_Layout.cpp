// The main window's layout: minimum size, fitting the picture, fit/stretch, full
// screen, the tiny view, the title bar and stay-on-top.
#include "capture/frmMain.h"

#include "buttons/KeyboardPolicy.h"
#include "buttons/StyledButton.h"
#include "buttons/VirtualKeys.h"
#include "settings/MainLook.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QShowEvent>
#include <QMoveEvent>

#include <utility>
#include <QScreen>
#include <QTimer>
#include <QWindow>

using mainlayout::SpringBack;

namespace {

// How long after the first show a window manager may take to frame the window.
constexpr int kFrameWaitMs = 5000;

}  // namespace

QSize frmMain::frameAround() const
{
    const QSize now = frameGeometry().size() - size();
    if (now.width() > 0 || now.height() > 0) {
        lastFrame_ = now;
        return now;
    }
    // Between the end of full screen and the window manager's new frame the window
    // reports none; it gets the one it had, unless it is to have none.
    if (fullScreen_ || windowState().testFlag(Qt::WindowFullScreen) || windowFlags().testFlag(Qt::FramelessWindowHint))
        return {0, 0};
    return lastFrame_;
}

QSize frmMain::outerSize() const
{
    return size() + frameAround();
}

void frmMain::setOuterSize(QSize outer)
{
    if (!Picture2->isHidden())
        outer = mainlayout::keepMinimum(outer, MinWidth, MinHeight);
    setOuterSizeAsIs(outer);
}

void frmMain::setOuterSizeAsIs(QSize outer)
{
    // A minimized window keeps its state: resizing it would bring it back. It takes
    // the size when it is restored.
    if (windowState().testFlag(Qt::WindowMinimized)) {
        sizeWhenRestored_ = outer;
        return;
    }
    // The sizes the window works with are the outer frame's; Qt sizes the inside.
    const QSize frame = frameAround();
    if (!frameKnown_)
        pendingOuter_ = outer;
    resize((outer - frame).expandedTo(QSize(1, 1)));
}

void frmMain::applyPendingOuterSize()
{
    if (frameKnown_ || !isVisible() || windowState().testFlag(Qt::WindowMinimized))
        return;
    const QSize frame = frameGeometry().size() - size();
    if (frame.isEmpty())
        return;  // not framed yet
    frameKnown_ = true;
    if (const std::optional<QSize> outer = std::exchange(pendingOuter_, std::nullopt))
        resize((*outer - frame).expandedTo(QSize(1, 1)));
}

void frmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first showing takes the keyboard: without a window manager nobody else
    // gives the window the focus, and its keys (Alt keys, Tab, Space) would do nothing
    // until it is clicked. A window that the start-up minimizes right after showing it
    // takes none (asking would bring it back), so the request waits for the start-up.
    if (!focusTaken_) {
        focusTaken_ = true;
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isMinimized())
                activateWindow();
        });
    }
    if (frameKnown_)
        return;
    applyPendingOuterSize();
    // A window without a frame (no window manager, no title bar) never gets one.
    QTimer::singleShot(kFrameWaitMs, this, [this] {
        frameKnown_ = true;
        pendingOuter_.reset();
    });
}

void frmMain::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    applyPendingOuterSize();
}

mainlayout::Panels frmMain::panels() const
{
    return {Picture2->width(), Picture3->height()};
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyPendingOuterSize();
    Form_Resize();
}

void frmMain::dockBottomPanel()
{
    const int left = Picture2->width();
    Picture3->setGeometry(left, height() - Picture3->height(), std::max(0, width() - left), Picture3->height());
}

void frmMain::Form_Resize()
{
    dockBottomPanel();
    const QSize outer = outerSize();
    const auto fix = mainlayout::minimumSizeFix(!Picture2->isHidden(), outer, MinWidth, MinHeight);
    if (fix.dimension == SpringBack::Height) {
        setOuterSizeAsIs({outer.width(), fix.pixels});
        return;
    }
    if (fix.dimension == SpringBack::Width) {
        setOuterSizeAsIs({fix.pixels, outer.height()});
        return;
    }
    if (!LayoutReady)
        return;
    if (fullScreen_) {
        // The window manager may size a full-screen window after the view was set up.
        Image4->setGeometry(rect());
        return;
    }
    Image4->resize(mainlayout::fittedPicture(outer, panels(), AllowanceX, AllowanceY).expandedTo(QSize(0, 0)));
    if (s_.ShowSideLogo != 0)
        layOutSideLogo();
}

void frmMain::layOutSideLogo()
{
    const auto h = mainlayout::sideLogoHeight(height(), Picture2->height(), Picture3->height());
    if (h)
        imgSizeLogo->resize(imgSizeLogo->width(), *h);
    const bool shown = h.has_value() && !Picture2->isHidden();
    // The logo is read and scaled only for a box that shows it. It keeps its shape:
    // scaled into the box, not stretched over it.
    if (shown) {
        if (sideLogo_.isNull())
            sideLogo_ = loadSideLogo();
        imgSizeLogo->setPixmap(sideLogo_.scaled(imgSizeLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    imgSizeLogo->setVisible(shown);
}

void frmMain::Check1_Click()
{
    CaptureWidth = Image4->width();
    CaptureHeight = Image4->height();
    if (Check1->Value()) {
        Image4->setStretch(true);
        const auto on = mainlayout::stretchOn(Image4->size());
        if (on.windowToMinimum) {
            Image4->resize(on.picture);
            setOuterSize(mainlayout::minimumOuterSize(MinWidth, MinHeight));
        }
        Form_Resize();
        return;
    }
    Image4->setStretch(false);
    CaptureWidth = Image4->width();
    CaptureHeight = Image4->height();
    fitWindowAround(Image4->size());
    yield();
}

void frmMain::rememberNormalView()
{
    // The window as the user placed it, its frame as the window manager drew it:
    // leaving the view puts it back exactly so.
    normalView_ = geometry();
}

void frmMain::restoreNormalView()
{
    if (!normalView_)
        return;
    const QRect normal = *std::exchange(normalView_, std::nullopt);
    if (windowState().testFlag(Qt::WindowMinimized)) {
        sizeWhenRestored_ = normal.size() + (frameGeometry().size() - size());
        return;
    }
    setGeometry(normal);
}

void frmMain::fitWindowAround(QSize picture)
{
    const QRect area = screen()->availableGeometry();
    const mainlayout::ScreenFit fit = mainlayout::fitOnScreen(picture, panels(), AllowanceX, AllowanceY, area.size());
    // A picture too large for the screen is shown scaled into its box, which the
    // window's size then sets.
    Image4->setStretch(fit.scaled);
    if (fit.scaled)
        Image4->resize(fit.picture);
    setOuterSize(fit.outer);
    const QRect placed(frameGeometry().topLeft(), fit.outer);
    if (const QPoint at = mainlayout::shiftInside(placed, area); at != placed.topLeft())
        move(at);
}

void frmMain::Check3_Click()
{
    if (!Check3->Value())
        return;  // the view ends by a click on the picture or ESC
    // Only the box of the normal view enters full screen; a hidden one (the tiny
    // view, asked through an assistive tool) does nothing but stay unchecked.
    if (fullScreen_ || Picture3->isHidden()) {
        Check3->setValue(fullScreen_);
        return;
    }
    rememberNormalView();
    const bool framed = !frameAround().isNull();
    // The picture's size as the user saw it, before the title bar goes.
    CaptureWidth = Image4->width();
    CaptureHeight = Image4->height();
    if (s_.RemoveTitleBar != 0)
        ShowTitleBar(false);
    Image4->hide();
    Picture2->hide();
    Picture3->hide();
    fullScreen_ = true;
    const QRect screenArea = screen()->geometry();
    if (Check1->Value())
        Image4->setStretch(true);
    Image4->setGeometry(QRect(QPoint(0, 0), screenArea.size()));
    // A window manager covers the screen with its own full-screen state and gives
    // the window back where it was afterwards: the window's own place and size stay
    // untouched. Without one the window covers the screen itself.
    if (!framed)
        setGeometry(screenArea);
    enterFullScreenState();
    Image4->show();
    imgSizeLogo->hide();
}

void frmMain::enterFullScreenState()
{
    if (isVisible())
        setWindowState(windowState() | Qt::WindowFullScreen);
}

void frmMain::leaveFullScreen()
{
    fullScreen_ = false;
    Image4->hide();
    Picture2->show();
    Picture3->show();
    if (windowState().testFlag(Qt::WindowFullScreen))
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    if (s_.RemoveTitleBar != 0)
        ShowTitleBar(true);
    Image4->setStretch(true);
    Image4->setGeometry(Picture2->width() + 5, 8, CaptureWidth, CaptureHeight);
    Check3->setValue(false);
    if (!Check1->Value()) {
        Check1->setValue(true);
        Check1_Click();
    }
    // The window the view began with, frame and size alike; the picture fits it.
    restoreNormalView();
    Form_Resize();
    Image4->show();
}

void frmMain::toggleButtonPanels()
{
    const bool entering = !Picture2->isHidden();
    if (entering)
        rememberNormalView();
    const auto view = mainlayout::tinyView(entering, SavedAllowanceX, SavedAllowanceY);
    mnuOptionss[kMenuMiniMode]->setText(miniModeCaption(view.panelsShown));
    Picture2->setVisible(view.panelsShown);
    Picture3->setVisible(view.panelsShown);
    if (entering)
        imgSizeLogo->hide();
    Image1->move(view.pictureLeft, Image1->y());
    Image4->move(view.pictureLeft, Image4->y());
    AllowanceX = view.allowanceX;
    AllowanceY = view.allowanceY;
    TinyView = view.tiny;
    Form_Resize();
    if (!entering) {
        Check1_Click();
        restoreNormalView();
        Form_Resize();
    }
}

void frmMain::Image4_MouseUp(int button, int, float, float)
{
    if (button == buttons::kMouseRight)
        return;
    if (TinyView) {
        mnuOptionss_Click(kMenuMiniMode);
        return;
    }
    if (Picture2->isHidden())
        leaveFullScreen();
}

void frmMain::Image4_MouseDown(int button, int, float, float)
{
    if (button != buttons::kMouseRight)
        return;
    yield();
    const bool pumping = tmrMain->isActive();
    tmrMain->stop();
    mnuoptions->exec(buttons::popupPoint());
    // An item may have stopped the preview or started a recording; the pump goes on
    // only over a preview that still runs.
    if (pumping && capwnd_ != 0 && !Recording && !tmrMain->isActive())
        tmrMain->start();
}

void frmMain::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse's right button opens the pop-up only over the live picture.
    if (event->reason() == QContextMenuEvent::Mouse) {
        event->ignore();
        return;
    }
    event->accept();
    Image4_MouseDown(buttons::kMouseRight, 0, float(event->pos().x()), float(event->pos().y()));
}

void frmMain::ShowTitleBar(bool show)
{
    // The title stays: without the bar nobody sees it, and the task bar still can.
    setWindowFlagKeepingGeometry(Qt::FramelessWindowHint, !show);
    Form_Resize();
}

void frmMain::SetAlwaysOnTop(bool onTop)
{
    setWindowFlagKeepingGeometry(Qt::WindowStaysOnTopHint, onTop);
}

void frmMain::setWindowFlagKeepingGeometry(Qt::WindowType flag, bool on)
{
    if (windowFlags().testFlag(flag) == on)
        return;
    // Told to the window system as a change of the window's hints: the window is
    // neither hidden nor shown again, so the window manager keeps its place, its
    // frame and its size (a window flag set the widget's way would hide the window
    // and show it again as a new one).
    const Qt::WindowFlags flags = windowFlags().setFlag(flag, on);
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle())
        window->setFlags(flags);
}

void frmMain::runModal(const std::function<void()>& dialog)
{
    if (!dialog)
        return;
    SetAlwaysOnTop(false);
    dialog();
    if (!unloaded_)
        SetAlwaysOnTop(s_.StayOnTop != 0);
}
