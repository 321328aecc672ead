// Whole-program CPU of a full-HD Motion JPEG preview: the installed program runs
// its preview (/start) from the emulated USB camera (1920x1080 Motion JPEG at 30
// frames a second, beneath libv4l2), and its CPU time per second, less the
// emulated camera's own thread (a real camera encodes in its own hardware), is set
// beside a bare TurboJPEG decode of the same frames, into the pixel format and with
// the flags the program decodes with. Goal: at most 1.3 times the bare decode, no
// frame lost.
//
// The bare decode that is the limit (bare_decode_ms_per_s) runs at the camera's
// rate on a thread of the benchmark for the same seconds as the program's preview
// is measured, so both meet the same machine (its clock speed and the other loads
// of a shared machine drift by a fifth from one second to the next). For
// reference, bare_idle_ms_per_s and ratio_idle give a decode in a tight loop on an
// otherwise idle moment, before and after the program runs.
//
#include "common/EmulatorStats.h"
#include "Pattern.h"
#include "platform/jpeg/TurboHandles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <atomic>
#include <thread>

#include <time.h>
#include <unistd.h>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFps = 30;
constexpr double kLimitRatio = 1.3;

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// CPU seconds a process, or one thread of it, has used, from /proc.
double processCpuSeconds(qint64 pid, qint64 thread = 0)
{
    QFile f(thread ? QString("/proc/%1/task/%2/stat").arg(pid).arg(thread) : QString("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromUtf8(f.readAll());
    const QStringList fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// CPU seconds a second of frames costs a bare TurboJPEG decode into the program's
// picture format (32-bit, the screen's own: TJPF_BGRX, no flags), as MjpegDecoder
// decodes.
double bareDecodeCpuPerSecond(const std::vector<std::vector<unsigned char>>& frames)
{
    TurboHandle decoder(tjInitDecompress());
    std::vector<unsigned char> rgb(std::size_t(kWidth) * kHeight * 4);
    const double start = threadCpuSeconds();
    int decoded = 0;
    for (int round = 0; round < 2; ++round)
        for (const auto& frame : frames) {
            tjDecompress2(decoder.get(), const_cast<unsigned char*>(frame.data()), frame.size(), rgb.data(), kWidth,
                          kWidth * 4, kHeight, TJPF_BGRX, 0);
            ++decoded;
        }
    return (threadCpuSeconds() - start) / decoded * kFps;
}

// A bare decode of each frame at the camera's rate while running is set; its CPU
// seconds per second of frames.
class PacedBareDecode {
public:
    explicit PacedBareDecode(const std::vector<std::vector<unsigned char>>& frames)
        : frames_(frames), thread_([this] { run(); })
    {}
    ~PacedBareDecode() { stop(); }
    double stop()
    {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
        return decoded_ ? cpu_ / decoded_ * kFps : 0;
    }

private:
    void run()
    {
        TurboHandle decoder(tjInitDecompress());
        std::vector<unsigned char> rgb(std::size_t(kWidth) * kHeight * 4);
        QElapsedTimer clock;
        clock.start();
        while (running_) {
            const double start = threadCpuSeconds();
            const auto& frame = frames_[std::size_t(decoded_) % frames_.size()];
            tjDecompress2(decoder.get(), const_cast<unsigned char*>(frame.data()), frame.size(), rgb.data(), kWidth,
                          kWidth * 4, kHeight, TJPF_BGRX, 0);
            cpu_ += threadCpuSeconds() - start;
            ++decoded_;
            const qint64 next = qint64(decoded_) * 1000 / kFps;
            while (running_ && clock.elapsed() < next)
                QThread::msleep(std::max<qint64>(1, std::min<qint64>(next - clock.elapsed(), 50)));
        }
    }

    const std::vector<std::vector<unsigned char>>& frames_;
    std::atomic<bool> running_{true};
    double cpu_ = 0;
    int decoded_ = 0;
    std::thread thread_;
};

void BM_FullHdMjpegPreviewCpu(benchmark::State& state)
{
    const int seconds = int(state.range(0));
    std::vector<std::vector<unsigned char>> frames(kFps);
    {
        TurboHandle compressor(tjInitCompress());
        std::vector<uint8_t> rgb;
        for (int i = 0; i < kFps; ++i) {
            std::size_t length = 0;
            auto& frame = frames[std::size_t(i)];
            uvcemu::encodePatternJpeg(compressor.get(), kWidth, kHeight, uint32_t(i), rgb, frame, length);
            frame.resize(length);
        }
    }
    for (auto _ : state) {
        const double bareBefore = bareDecodeCpuPerSecond(frames);

        QTemporaryDir dir;
        QDir(dir.path()).mkpath("program");
        QDir(dir.path()).mkpath("config");
        const QString node = dir.path() + "/video0", stats = dir.path() + "/stats";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TOLVEX_HOME", dir.path() + "/program");
        env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
        env.insert("TOLVEX_CAPTURE_DRIVERS", "all");
        env.insert("TOLVEX_AUDIO", "none");
        env.insert("LD_PRELOAD", TOLVEX_UVC_EMULATOR_LIBRARY);
        env.insert("TOLVEX_UVC_EMULATOR", QString("%1=mjpeg:%2x%3;fps=%4;stats=%5")
                                              .arg(node).arg(kWidth).arg(kHeight).arg(kFps).arg(stats));
        env.insert("TOLVEX_V4L2_NODES", node);
        const bool onX = !qEnvironmentVariableIsEmpty("DISPLAY");
        env.insert("QT_QPA_PLATFORM", onX ? "xcb" : "offscreen");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(TOLVEX_PROGRAM, {"/start"});
        if (!program.waitForStarted(10000)) {
            state.SkipWithError("the program did not start");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        // Warmed up: the preview has run for a second.
        while (readEmulatorStats(stats).value("delivered").toInt() < kFps && clock.elapsed() < 30000)
            QThread::msleep(50);
        const auto before = readEmulatorStats(stats);
        const qint64 camera = before.value("camera_thread").toLongLong();
        const double cpuBefore = processCpuSeconds(program.processId());
        const double cameraBefore = processCpuSeconds(program.processId(), camera);
        const double windowBefore = processCpuSeconds(program.processId(), program.processId());
        PacedBareDecode paced(frames);
        QThread::sleep(unsigned(seconds));
        const double bare = paced.stop();
        const auto after = readEmulatorStats(stats);
        const double cpuAfter = processCpuSeconds(program.processId());
        const double cameraAfter = processCpuSeconds(program.processId(), camera);
        const double windowAfter = processCpuSeconds(program.processId(), program.processId());
        program.kill();
        program.waitForFinished(10000);
        if (before.value("delivered").toInt() < kFps || camera == 0 || cpuBefore < 0 || cpuAfter < 0
            || cameraBefore < 0 || cameraAfter < 0 || windowBefore < 0 || windowAfter < 0) {
            state.SkipWithError("the preview did not run");
            return;
        }

        const double bareIdle = (bareBefore + bareDecodeCpuPerSecond(frames)) / 2;
        // Every cycle of the camera's thread is the camera's: rendering, encoding,
        // filling buffers, its timing; the program's V4L2 calls run on its own threads.
        const double emulator = cameraAfter - cameraBefore;
        const double programCpu = (cpuAfter - cpuBefore - emulator) / seconds;
        state.counters["program_ms_per_s"] = programCpu * 1000;
        state.counters["bare_decode_ms_per_s"] = bare * 1000;
        state.counters["ratio"] = programCpu / bare;
        state.counters["bare_idle_ms_per_s"] = bareIdle * 1000;
        state.counters["ratio_idle"] = programCpu / bareIdle;
        state.counters["limit_ratio"] = kLimitRatio;
        state.counters["camera_ms_per_s"] = emulator / seconds * 1000;
        // Where the program's time goes: its user-interface thread (frame pump and
        // painting) and the rest (the stream thread's decoding and V4L2 calls).
        const double window = (windowAfter - windowBefore) / seconds;
        state.counters["ui_thread_ms_per_s"] = window * 1000;
        state.counters["other_threads_ms_per_s"] = (programCpu - window) * 1000;
        state.counters["x_display"] = onX ? 1 : 0;
        state.counters["frames"] = after.value("delivered").toDouble() - before.value("delivered").toDouble();
        state.counters["frames_lost"] = after.value("dropped").toDouble() - before.value("dropped").toDouble();
    }
}
BENCHMARK(BM_FullHdMjpegPreviewCpu)->Arg(2)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
