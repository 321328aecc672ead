// Video playback in PicMovie through the player's command strings, the player
// buttons, the position display and its two timers.
#include "viewer/frmViewer.h"

#include "buttons/StyledButton.h"
#include "core/MouseButtonCodes.h"
#include "platform/shell/Shell.h"
#include "platform/video/MciPlayer.h"
#include "platform/video/VideoSurface.h"
#include "settings/Prompts.h"
#include "viewer/PictureBox.h"
#include "viewer/SlideShow.h"
#include "viewer/VideoPlayback.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>

namespace {

// The player draws into PicMovie's own picture: the frame at its destination,
// the rest of the picture black.
class MovieSurface : public VideoSurface {
public:
    explicit MovieSurface(PictureBox* box) : box_(box) {}
    // A frame placed at the origin becomes the picture as it is. Otherwise a black picture
    // reaching the destination's bottom-right corner is made and the frame is drawn at the
    // top-left of the destination; a 320x240 destination at (10,20) gives a 330x260 picture.
    void showVideoFrame(const QImage& frame, const QRect& destination) override
    {
        if (destination.topLeft() == QPoint(0, 0)) {
            box_->setPicture(frame);
            return;
        }
        QImage picture(destination.right() + 1, destination.bottom() + 1, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter(&picture).drawImage(destination.topLeft(), frame);
        box_->setPicture(picture);
    }

private:
    // The picture box that every frame is set on.
    PictureBox* box_;
};

// Waits in a local event loop that a single-shot timer or stop() ends, so the
// window answers while a slide stays on screen and nothing spins meanwhile.
class EventLoopSlideWait : public SlideWait {
public:
    // Waits can nest when events handled inside one wait start another, so loops_ holds every
    // waiting loop; push and pop keep it in call order.
    void wait(std::chrono::milliseconds delay) override
    {
        QEventLoop loop;
        QTimer::singleShot(delay, &loop, &QEventLoop::quit);
        loops_.push_back(&loop);
        loop.exec();
        loops_.pop_back();
    }
    // Quits every waiting loop, so nested waits all return. Each single-shot timer has its loop as
    // context, so a timer whose loop is already gone calls nothing.
    void stop() override
    {
        for (QEventLoop* loop : loops_)
            loop->quit();
    }

private:
    std::vector<QEventLoop*> loops_;
};

}  // namespace

// Uses the player and slide wait from services_ when they are given; otherwise it creates and owns
// its own. Registering MovieSurface gives movieWindow_, which cmdMPstart_MouseUp passes to
// OpenScene. The frameShown signal keeps movieFrameShown_ up to date for movieFrameOnScreen.
void frmViewer::connectPlayer()
{
    if (!services_.player)
        ownPlayer_ = std::make_unique<MciPlayer>();
    player_ = services_.player ? services_.player : ownPlayer_.get();
    movieSurface_ = std::make_unique<MovieSurface>(PicMovie);
    movieWindow_ = player_->registerWindow(movieSurface_.get());
    connect(player_, &MciPlayer::frameShown, this, [this](qint64 index) { movieFrameShown_ = index; });
    if (!services_.slideWait)
        ownSlideWait_ = std::make_unique<EventLoopSlideWait>();
    slideWait_ = services_.slideWait ? services_.slideWait : ownSlideWait_.get();
}

// Every command string goes through the one player; OpenScene treats a nonzero return code as
// failure.
int frmViewer::mciSendString(const QString& command, QString* reply)
{
    return player_->sendString(command, reply);
}

void frmViewer::applyChanges(const std::vector<ControlChange>& changes)
{
    for (const ControlChange& change : changes)
        applyChange(change);
}

// The argument is ignored. The time format is switched to seconds first so the length reply counts
// seconds; that format stays in force for later commands, so later position replies are in seconds
// until holdVideoFrame switches to frames.
long frmViewer::TimeofScene(long)
{
    mciSendString("set AVIvideo time format s");
    QString reply;
    mciSendString("status AVIvideo length ", &reply);
    return movieSeconds(replyNumber(reply));
}

// Callers treat an empty reply as no clip being open.
QString frmViewer::AVIStatus()
{
    QString reply;
    mciSendString("status AVIvideo mode", &reply);
    return reply;
}

// A failed open sets SceneError, shows the player's code in the title and skips attaching the
// window; cmdMPstart_MouseUp checks SceneError right after the call.
void frmViewer::OpenScene(qint64 hWnds)
{
    const int code = mciSendString(openSceneCommand(MovieFile));
    SceneError = code != 0;
    if (SceneError) {
        services_.prompts.message(this, openErrorText(MovieFile), openErrorTitle(code), BoxIcon::None);
        return;
    }
    mciSendString(windowCommand(hWnds));
}

void frmViewer::Play(bool repeat)
{
    mciSendString(playCommand(repeat));
}

void frmViewer::Position(long mLeft, long mTop, long mWidth, long mHeight)
{
    mciSendString(positionCommand(mLeft, mTop, mWidth, mHeight));
}

void frmViewer::GoToEndScene()
{
    mciSendString("seek AVIvideo to end");
}

// Seeks to 5 in whichever time format was set last.
void frmViewer::GoToStartScene()
{
    mciSendString("seek AVIvideo to 5");
}

void frmViewer::GoToSceneFrame(long posFrame)
{
    mciSendString(seekCommand(posFrame));
}

// cmdMPstart_MouseUp calls this before it opens a clip, so a clip that is still open is stopped
// and closed first.
void frmViewer::CloseScene()
{
    mciSendString("stop AVIvideo");
    mciSendString("close AVIvideo");
}

// Opens the clip named by the frame caption into movieWindow_, places it over PicMovie's whole
// size and plays it; any button other than the left one plays it repeating. The save buttons are
// enabled at once so a playing frame can be saved.
void frmViewer::cmdMPstart_MouseUp(int Button, int, float, float)
{
    PlayerState = kPlaying;
    CloseScene();
    cmdSave->setEnabled(true);
    cmsSave2->setEnabled(true);
    MovieFile = frameCaption();
    OpenScene(movieWindow_);
    if (SceneError) {
        EnableButtons();
        return;
    }
    // The player scales each frame once, straight into the picture box's own size,
    // so painting it is a plain copy.
    Position(0, 0, PicMovie->width(), PicMovie->height());
    lblPicSize->setText(movieLengthText(TimeofScene(), QFileInfo(frameCaption()).size()));
    Play(Button != buttons::kMouseLeft);
    applyChanges(playerButtonChanges(kPlaying));
}

// pauseOrResumeCommand chooses between pause and resume from the mode that AVIStatus reports.
void frmViewer::cmdMPpauze_Click()
{
    PlayerState = kPausePressed;
    mciSendString(pauseOrResumeCommand(AVIStatus()));
}

void frmViewer::cmdMPstop_Click()
{
    PlayerState = kStopped;
    CloseScene();
    applyChanges(playerButtonChanges(kStopped));
}

void frmViewer::cmdMPbegin_MouseDown(int, int, float, float)
{
    PlayerState = kAtStart;
    GoToStartScene();
    applyChanges(playerButtonChanges(kAtStart));
}

void frmViewer::cmdMPend_MouseDown(int, int, float, float)
{
    PlayerState = kAtEnd;
    GoToEndScene();
    applyChanges(playerButtonChanges(kAtEnd));
}

void frmViewer::cmdMediaPlayer_Click()
{
    services_.shell.openUrl(QUrl::fromLocalFile(frameCaption()));
}

void frmViewer::mnuMediaPlayer_Click()
{
    cmdMediaPlayer_Click();
}

// Seeks to the thumb's value, then goes through cmdMPpauze_Click, which chooses pause or resume
// from the mode reported after the seek.
void frmViewer::scrlMovie_Scroll()
{
    GoToSceneFrame(scrlMovie->value());
    cmdMPpauze_Click();
}

// Acts only while the status contains "playing". The position is read before TimeofScene sets
// seconds, so it is in the format set last. The bar is position times picProgress's width divided
// by the scale: position 50 of 200 on a 400-pixel bar gives 100.
void frmViewer::tmrPosition_Timer()
{
    if (!AVIStatus().toLower().contains("playing"))
        return;
    QString reply;
    mciSendString("status AVIvideo position", &reply);
    const long scale = progressScale(TimeofScene());
    // Keeps scrlMovie's signals quiet while it follows playback, so setting its range and value
    // does not trigger a seek.
    const QSignalBlocker followingPlayback(scrlMovie);
    scrlMovie->setMaximum(int(scale));
    progressPosition_ = long(replyNumber(reply));
    imgProgress->resize(int(progressPosition_ * picProgress->width() / scale), imgProgress->height());
    // The thumb follows playback, unless the user holds it.
    if (!scrlMovie->isSliderDown())
        scrlMovie->setValue(int(progressPosition_));
}

// statusEndsPlayback decides from the mode and PlayerState when playback is over; the stop then
// takes the same path as the Stop button.
void frmViewer::tmrVideoStatus_Timer()
{
    if (statusEndsPlayback(AVIStatus(), PlayerState))
        cmdMPstop_Click();
}

// Pauses a playing clip and returns its position in frames; the time format stays at frames
// afterwards.
long frmViewer::holdVideoFrame()
{
    if (AVIStatus().toLower().contains("playing"))
        mciSendString("pause AVIvideo");
    mciSendString("set AVIvideo time format frames");
    QString reply;
    mciSendString("status AVIvideo position", &reply);
    return long(replyNumber(reply));
}

void frmViewer::sCopyScreen()
{
    // What PicMovie shows is taken, whether the clip still plays, ran out or was
    // stopped; with no frame on it the shown picture stays.
    if (PicMovie->isEmpty())
        return;
    Image1->setPicture(PicMovie->picture());
}

// Gives 0 when nothing is on PicMovie, and never less than 0 whatever index frameShown reported.
long frmViewer::movieFrameOnScreen() const
{
    return PicMovie->isEmpty() ? 0 : long(std::max<qint64>(movieFrameShown_, 0));
}

// Closes the clip only when one was opened and the frame caption has moved on to another file.
void frmViewer::closeClipNotShown()
{
    if (!MovieFile.isEmpty() && MovieFile != frameCaption_)
        closeClip();
}

// Does nothing when the status is empty; otherwise it takes the Stop button's path and also clears
// the progress display.
void frmViewer::closeClip()
{
    if (AVIStatus().isEmpty())
        return;
    PlayerState = kStopped;
    CloseScene();
    applyChanges(playerButtonChanges(kStopped));
    clearProgress();
}
