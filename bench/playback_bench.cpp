// Playing a Motion JPEG clip as a user meets it: the viewer window (frmViewer) on
// the X display, its play button pressed, the clip played through at its own rate
// into the picture box. Four clips: 640x480 and 1280x720, each once recorded by
// the program's own recorder (test-pattern device, 30 frames a second) and once
// made by the ffmpeg program (testsrc2, -q:v 3).
//
// What is compared, in the same run: the processor time the program's process
// spends (every thread: the window's, FFmpeg's and the sound track's) plus what
// the X server spends putting its pictures on the screen, per second of video,
// beside the processor time of `ffmpeg -i clip -f null -` decoding every frame of
// the same clip (ratio). ratio_process leaves the X server out. Goal: ratio at
// most 1.2.
//
// The real figures need an X display (run under Xvfb; the X server's time is read
// from /proc by the pid in its lock file):
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/bench/playback_bench
// The ctest smoke run plays half a second of each clip offscreen (on_x_display 0).
#include "MainWindowLinkFake.h"
#include "PromptsFake.h"
#include "ShellFake.h"
#include "platform/capdriver/CaptureSystem.h"
#include "platform/lists/FileListBox.h"
#include "platform/video/MciPlayer.h"
#include "platform/video/VideoRecording.h"
#include "settings/FileDialogs.h"
#include "viewer/frmViewer.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

using namespace platform::capdriver;

namespace {

constexpr double kLimitRatio = 1.2;
constexpr int kFramesPerSecond = 30;

int clipSeconds()
{
    return qEnvironmentVariableIsSet("TOLVEX_TESTING") ? 1 : 8;
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool onXDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The X server's processor seconds so far, from /proc by the pid in its lock
// file (/tmp/.X<display>-lock); -1 when it cannot be read (another machine's
// server, no lock file).
double xServerSeconds()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    const qsizetype colon = display.indexOf(':');
    if (colon < 0 || (colon > 0 && display.left(colon) != "localhost" && display.left(colon) != "unix"))
        return -1;
    const QString number = display.mid(colon + 1).section('.', 0, 0);
    QFile lock("/tmp/.X" + number + "-lock");
    if (!lock.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pid = lock.readAll().trimmed();
    QFile stat("/proc/" + pid + "/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// A clip recorded by the program's recorder from the test-pattern device.
bool recordClip(const QString& path, QSize size)
{
    qputenv("TOLVEX_SYNTH_FORMAT", QByteArray::number(size.width()) + "x" + QByteArray::number(size.height()));
    qputenv("TOLVEX_AUDIO", "none");
    CaptureSystem capture;
    capture.setSequencerFactory(platform::video::makeAviSequencerFactory());
    QWidget parent;
    const CaptureHandle h = capture.capCreateCaptureWindowA("VykTolvex", kWsChild, 0, 0, 352, 288, &parent, 0);
    CaptureParms p;
    p.dwRequestMicroSecPerFrame = 1000000 / kFramesPerSecond;
    p.wPercentDropForError = 35;
    p.fLimitEnabled = -1;
    p.wTimeLimit = std::uint32_t(clipSeconds());
    if (!capture.capDriverConnect(h, 0) || !capture.capFileSetCaptureFile(h, path) || !capture.capCaptureSetSetup(h, p) ||
        !capture.capCaptureSequence(h))
        return false;
    SequenceStatus status;
    while (capture.capGetStatus(h, status) && status.running)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    capture.capDriverDisconnect(h);
    return status.result.ok;
}

// A clip made by the ffmpeg program.
bool ffmpegClip(const QString& path, QSize size)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-nostdin", "-f", "lavfi", "-i",
                            QString("testsrc2=s=%1x%2:r=%3:d=%4")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(kFramesPerSecond)
                                .arg(clipSeconds()),
                            "-c:v", "mjpeg", "-q:v", "3", "-y", path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

struct ClipKind {
    const char* name;
    QSize size;
    bool recorded;
};
constexpr ClipKind kClips[] = {
    {"recorded_640x480", {640, 480}, true},
    {"recorded_1280x720", {1280, 720}, true},
    {"ffmpeg_640x480", {640, 480}, false},
    {"ffmpeg_1280x720", {1280, 720}, false},
};

// ffmpeg decoding the clip as fast as it can; its processor seconds.
double ffmpegDecode(const QString& path, QString& error)
{
    const double before = cpuSeconds(RUSAGE_CHILDREN);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-nostdin", "-i", path, "-f", "null", "-"});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        error = "ffmpeg failed: " + ffmpeg.errorString() + " " + QString::fromLocal8Bit(ffmpeg.readAllStandardError());
        return 0;
    }
    return cpuSeconds(RUSAGE_CHILDREN) - before;
}

// The viewer as the program opens it, over a private program folder whose video
// folder holds the clip.
struct ViewerRig {
    QTemporaryDir dir;
    SettingsModel s;
    MainWindowLinkFake link;
    RecordingShell shell;
    PromptsFake prompts;
    ViewerSession session;
    MciPlayer player;
    std::unique_ptr<frmViewer> v;

    ViewerRig()
    {
        qputenv("TOLVEX_HOME", dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
        s.AppPath = dir.path();
        QString* paths[5] = {&s.PicturePath, &s.AutoSavePath, &s.VideoPath, &s.MotionPicsPath, &s.MotionRecordingPath};
        const char* names[5] = {"CamSnapshots", "CamAutoPics", "CamVideos", "CamMotionPics", "CamMotionRecordings"};
        for (int i = 0; i < 5; ++i) {
            *paths[i] = dir.path() + "/" + names[i];
            QDir().mkpath(*paths[i]);
        }
        s.NoConfirmDelete = -1;
    }
    QString clipPath() const { return s.VideoPath + "/clip.avi"; }

    bool open()
    {
        v = std::make_unique<frmViewer>(s, link,
                                        ViewerServices{shell, prompts, session, &player, nullptr, {}, nullptr,
                                                       [](SaveDialogArgs&) { return DialogResult::Cancelled; }});
        v->Form_Load();
        v->show();
        if (!QTest::qWaitForWindowExposed(v.get(), 10000))
            return false;
        v->selectFolderButton(2);
        auto* files = v->findChild<platform::FileListBox*>("File1");
        for (int i = 0; files && i < files->ListCount(); ++i)
            if (files->List(i) == "clip.avi")
                files->setListIndex(i);
        return v->frameCaption() == clipPath();
    }
};

struct PlayResult {
    double process = 0, xServer = -1, seconds = 0;
    int framesDrawn = 0;
};

// Presses play and waits until the clip's last frame was drawn (or the clip's
// length and five seconds have passed).
PlayResult playThrough(ViewerRig& rig)
{
    QEventLoop loop;
    std::set<qint64> drawn;
    QObject::connect(&rig.player, &MciPlayer::frameShown, &loop, [&](qint64 index) { drawn.insert(index); });
    QTimer::singleShot(clipSeconds() * 1000 + 5000, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (rig.v->AVIStatus().isEmpty() || rig.v->AVIStatus().contains("stopped"))
            loop.quit();
    });
    PlayResult result;
    const double xBefore = xServerSeconds();
    const double before = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer clock;
    clock.start();
    rig.v->cmdMPstart_MouseUp(1, 0, 0, 0);
    poll.start(50);
    loop.exec();
    result.process = cpuSeconds(RUSAGE_SELF) - before;
    if (xBefore >= 0)
        result.xServer = xServerSeconds() - xBefore;
    result.seconds = clock.elapsed() / 1000.0;
    result.framesDrawn = int(drawn.size());
    return result;
}

void BM_PlayOnTheDisplay(benchmark::State& state)
{
    const ClipKind& kind = kClips[state.range(0)];
    state.SetLabel(kind.name);
    ViewerRig rig;
    const bool made = kind.recorded ? recordClip(rig.clipPath(), kind.size) : ffmpegClip(rig.clipPath(), kind.size);
    if (!made) {
        state.SkipWithError("the clip could not be made");
        return;
    }
    if (!rig.open()) {
        state.SkipWithError("the viewer did not show the clip");
        return;
    }
    // The program opens FFmpeg's libraries a second after its start-up: played and
    // stopped once, the measured play finds them loaded as a user's does.
    rig.v->cmdMPstart_MouseUp(1, 0, 0, 0);
    rig.v->cmdMPstop_Click();
    double ours = 0, xServer = 0, theirs = 0, videoSeconds = 0;
    int runs = 0, drawn = 0;
    bool xKnown = true;
    QString error;
    for (auto _ : state) {
        const PlayResult played = playThrough(rig);
        ours += played.process;
        xKnown = xKnown && played.xServer >= 0;
        xServer += std::max(0.0, played.xServer);
        theirs += ffmpegDecode(rig.clipPath(), error);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        videoSeconds += clipSeconds();
        drawn += played.framesDrawn;
        ++runs;
    }
    const double whole = ours + (xKnown ? xServer : 0);
    state.counters["on_x_display"] = onXDisplay() && xKnown ? 1 : 0;
    state.counters["program_cpu_ms_per_video_s"] = 1000 * ours / videoSeconds;
    state.counters["x_server_cpu_ms_per_video_s"] = xKnown ? 1000 * xServer / videoSeconds : -1;
    state.counters["ffmpeg_cpu_ms_per_video_s"] = 1000 * theirs / videoSeconds;
    state.counters["ratio"] = theirs > 0 ? whole / theirs : 0;
    state.counters["ratio_process"] = theirs > 0 ? ours / theirs : 0;
    state.counters["limit_ratio"] = kLimitRatio;
    state.counters["within_limit"] = theirs > 0 && whole / theirs <= kLimitRatio ? 1 : 0;
    // Every frame of the clip (30 a second) is drawn once when none is passed over.
    state.counters["frames_drawn_per_video_s"] = drawn / videoSeconds;
}

// The time from a seek of the scroll bar to its frame being drawn (one frame a seek).
void BM_SeekToShownFrame(benchmark::State& state)
{
    ViewerRig rig;
    if (!recordClip(rig.clipPath(), {1280, 720}) || !rig.open()) {
        state.SkipWithError("the clip could not be made or shown");
        return;
    }
    rig.v->cmdMPstart_MouseUp(1, 0, 0, 0);
    rig.v->cmdMPpauze_Click();
    int drawn = 0;
    QObject::connect(&rig.player, &MciPlayer::frameShown, [&drawn](qint64) { ++drawn; });
    const int frames = clipSeconds() * kFramesPerSecond;
    int target = 0;
    for (auto _ : state) {
        target = (target + 7) % frames;  // back and forth across the clip
        rig.v->GoToSceneFrame(target);
    }
    state.counters["frames_drawn_per_seek"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_SeekToShownFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlayOnTheDisplay)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
