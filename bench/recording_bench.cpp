// Recording CPU as a user meets it: the installed program records (/record) the
// emulated USB camera's Motion JPEG (30 frames a second, beneath libv4l2) at 30
// frames a second and the default quality; its CPU time per second of video, less
// the emulated camera's own thread (a real camera encodes in its own hardware), is
// set beside the ffmpeg program turning the same camera frames into Motion JPEG at
// the same quantiser with the same number of encoding threads (it decodes the
// camera's JPEG and encodes, as the program does). Goals: at most 1.0x ffmpeg, no
// frame repeated or skipped. The arguments are the seconds measured and the height
// (1280x720 or 1920x1080); 2 for the smoke run, 30 for the real figure:
//   recording_bench --benchmark_filter=/30/
// On an X display (DISPLAY set) the program runs there, painting its recording
// window as a user sees it; otherwise offscreen.
#include "common/EmulatorStats.h"
#include "Pattern.h"
#include "platform/jpeg/TurboHandles.h"
#include "platform/video/VideoRecording.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace {

using platform::capdriver::VideoCompression;

constexpr int kFps = 30;
constexpr double kCpuLimitRatio = 1.0;
constexpr int kQuality = 75;  // the compression dialog's default

// CPU seconds a process, or one thread of it, has used, from /proc.
double processCpuSeconds(qint64 pid, qint64 thread = 0)
{
    QFile f(thread ? QString("/proc/%1/task/%2/stat").arg(pid).arg(thread) : QString("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromUtf8(f.readAll());
    const QStringList fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool setIniValue(const QString& path, const QString& key, int value)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].trimmed() == ("[" + key + "]").toLatin1()) {
            lines[i + 1] = " " + QByteArray::number(value) + " \r";
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(lines.join('\n')) > 0;
        }
    return false;
}

struct ProgramRun {
    QString error;
    double cpuPerSecond = 0;     // the program less the camera's thread
    double cameraPerSecond = 0;  // the camera's thread
    double uiPerSecond = 0;      // the user-interface thread
    qint64 repeated = -1, skipped = -1;
    double videoSeconds = 0;
};

// The program recording `seconds` (after one of warming up) from the camera.
ProgramRun recordWithProgram(QSize size, int seconds)
{
    ProgramRun run;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("program");
    QDir(dir.path()).mkpath("config");
    const QString program = dir.path() + "/program";
    const QString node = dir.path() + "/video0", stats = dir.path() + "/stats";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TOLVEX_HOME", program);
    env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
    env.insert("TOLVEX_CAPTURE_DRIVERS", "all");
    env.insert("TOLVEX_AUDIO", "none");
    env.insert("LD_PRELOAD", TOLVEX_UVC_EMULATOR_LIBRARY);
    env.insert("TOLVEX_UVC_EMULATOR", QString("%1=mjpeg:%2x%3;fps=%4;stats=%5")
                                          .arg(node).arg(size.width()).arg(size.height()).arg(kFps).arg(stats));
    env.insert("TOLVEX_V4L2_NODES", node);
    const bool onX = !qEnvironmentVariableIsEmpty("DISPLAY");
    env.insert("QT_QPA_PLATFORM", onX ? "xcb" : "offscreen");
    const QString log = dir.path() + "/log";

    // A first start writes the settings file; the recording's rate is the camera's.
    {
        QProcess first;
        first.setProcessEnvironment(env);
        first.setStandardOutputFile(QProcess::nullDevice());
        first.setStandardErrorFile(QProcess::nullDevice());
        first.start(TOLVEX_PROGRAM, {});
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(program + "/Tolvex.ini") && clock.elapsed() < 30000)
            QThread::msleep(50);
        QThread::msleep(300);
        first.terminate();
        first.waitForFinished(20000);
    }
    if (!setIniValue(program + "/Tolvex.ini", "ScanRefresh", kFps)) {
        run.error = "no settings file to set the rate in";
        return run;
    }

    QProcess recorder;
    recorder.setProcessEnvironment(env);
    recorder.setStandardOutputFile(QProcess::nullDevice());
    recorder.setStandardErrorFile(log);
    recorder.start(TOLVEX_PROGRAM, {"/record"});
    if (!recorder.waitForStarted(10000)) {
        run.error = "the program did not start";
        return run;
    }
    QElapsedTimer clock;
    clock.start();
    const QString videos = program + "/CamVideos";
    while ((QDir(videos).entryList({"*.avi"}).isEmpty() || readEmulatorStats(stats).value("delivered").toInt() < kFps)
           && clock.elapsed() < 30000)
        QThread::msleep(50);
    QThread::sleep(1);  // the recording is under way
    const auto before = readEmulatorStats(stats);
    const qint64 camera = before.value("camera_thread").toLongLong();
    const qint64 pid = recorder.processId();
    const double cpuBefore = processCpuSeconds(pid), cameraBefore = processCpuSeconds(pid, camera);
    const double uiBefore = processCpuSeconds(pid, pid);
    QThread::sleep(unsigned(seconds));
    const double cpuAfter = processCpuSeconds(pid), cameraAfter = processCpuSeconds(pid, camera);
    const double uiAfter = processCpuSeconds(pid, pid);
    // The program ends the recording as it shuts down, with a complete file.
    recorder.terminate();
    if (!recorder.waitForFinished(60000)) {
        recorder.kill();
        recorder.waitForFinished(10000);
    }
    if (camera == 0 || cpuBefore < 0 || cpuAfter < 0 || cameraBefore < 0 || cameraAfter < 0) {
        run.error = "the recording did not run";
        return run;
    }
    run.cameraPerSecond = (cameraAfter - cameraBefore) / seconds;
    run.cpuPerSecond = (cpuAfter - cpuBefore) / seconds - run.cameraPerSecond;
    run.uiPerSecond = (uiAfter - uiBefore) / seconds;
    // The recorder logs the frames it repeated and skipped when there were any.
    QFile logFile(log);
    logFile.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(logFile.readAll());
    const QRegularExpressionMatch m =
        QRegularExpression("repeated (\\d+) of (\\d+) frames and skipped (\\d+)").match(text);
    run.repeated = m.hasMatch() ? m.captured(1).toLongLong() : 0;
    run.skipped = m.hasMatch() ? m.captured(3).toLongLong() : 0;
    const QStringList files = QDir(videos).entryList({"*.avi"});
    if (files.size() != 1)
        run.error = "the recording left no file";
    return run;
}

// ffmpeg turning `frames` (the camera's Motion JPEG) into Motion JPEG: CPU seconds a
// second of video, or -1.
double ffmpegCpuPerSecond(const std::vector<std::vector<unsigned char>>& frames, int threads, const QString& out)
{
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty())
        return -1;
    const QString q = QString::number(platform::video::quantiserFor(kQuality));
    const QString t = QString::number(threads);
    const double before = childrenCpuSeconds();
    QProcess process;
    process.start(ffmpeg, {"-hide_banner", "-loglevel", "error", "-threads", t, "-f", "mjpeg", "-framerate",
                           QString::number(kFps), "-i", "-", "-threads", t, "-c:v", "mjpeg", "-pix_fmt", "yuvj420p",
                           "-q:v", q, "-f", "avi", "-y", out});
    if (!process.waitForStarted())
        return -1;
    for (const auto& frame : frames) {
        process.write(reinterpret_cast<const char*>(frame.data()), qint64(frame.size()));
        while (process.bytesToWrite() > 0)
            process.waitForBytesWritten(-1);
    }
    process.closeWriteChannel();
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return -1;
    return (childrenCpuSeconds() - before) / (double(frames.size()) / kFps);
}

void BM_RecordCameraMjpeg(benchmark::State& state)
{
    const int seconds = int(state.range(0));
    const QSize size = state.range(1) == 1080 ? QSize(1920, 1080) : QSize(1280, 720);
    // The camera's own frames, as many as the program records.
    std::vector<std::vector<unsigned char>> frames(std::size_t(seconds * kFps));
    {
        TurboHandle compressor(tjInitCompress());
        std::vector<uint8_t> rgb;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            std::size_t length = 0;
            uvcemu::encodePatternJpeg(compressor.get(), uint32_t(size.width()), uint32_t(size.height()),
                                      uint32_t(i), rgb, frames[i], length);
            frames[i].resize(length);
        }
    }
    const int threads = platform::video::encoderThreadsFor(VideoCompression::Codec::MotionJpeg, size);
    QTemporaryDir dir;
    for (auto _ : state) {
        const ProgramRun run = recordWithProgram(size, seconds);
        if (!run.error.isEmpty()) {
            state.SkipWithError(run.error.toStdString().c_str());
            return;
        }
        const double theirs = ffmpegCpuPerSecond(frames, threads, dir.filePath("ffmpeg.avi"));
        state.counters["program_ms_per_s"] = run.cpuPerSecond * 1000;
        state.counters["ui_thread_ms_per_s"] = run.uiPerSecond * 1000;
        state.counters["camera_ms_per_s"] = run.cameraPerSecond * 1000;
        state.counters["frames_repeated"] = double(run.repeated);
        state.counters["frames_skipped"] = double(run.skipped);
        state.counters["threads"] = threads;
        state.counters["limit_ratio"] = kCpuLimitRatio;
        if (theirs <= 0) {
            std::printf("recording %dx%d: %.0f ms/s CPU; %lld repeated, %lld skipped (goal 0); the ffmpeg program is "
                        "missing or failed, no comparison\n",
                        size.width(), size.height(), run.cpuPerSecond * 1000, run.repeated, run.skipped);
            continue;
        }
        state.counters["ffmpeg_ms_per_s"] = theirs * 1000;
        state.counters["cpu_ratio"] = run.cpuPerSecond / theirs;
        std::printf("recording %dx%d at %d/s, q:v %d, %d thread(s): program %.0f ms/s (window's thread %.0f) vs "
                    "ffmpeg %.0f ms/s = %.2fx (limit %.1fx); %lld repeated, %lld skipped (goal 0)\n",
                    size.width(), size.height(), kFps, platform::video::quantiserFor(kQuality), threads,
                    run.cpuPerSecond * 1000, run.uiPerSecond * 1000, theirs * 1000, run.cpuPerSecond / theirs,
                    kCpuLimitRatio, run.repeated, run.skipped);
    }
}

}  // namespace

BENCHMARK(BM_RecordCameraMjpeg)
    ->Args({2, 720})
    ->Args({2, 1080})
    ->Args({30, 720})
    ->Args({30, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
