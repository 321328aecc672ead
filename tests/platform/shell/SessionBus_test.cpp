// The session bus connected ahead, as the program's main does it, in a probe program
// of its own (the toolkit keeps one session connection per process, and the order of
// the threads' first use of the toolkit is the point).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// A bus that takes connections and says nothing until it closes: the connections
// wait in its queue, unanswered, and are broken off when it closes.
class SilentBus {
public:
    explicit SilentBus(const QString& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        if (name.size() >= qsizetype(sizeof address.sun_path))
            return;
        std::memcpy(address.sun_path, name.constData(), name.size());
        listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (listening_ < 0 || ::bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || ::listen(listening_, 8) != 0)
            close();
    }
    ~SilentBus() { close(); }
    bool listening() const { return listening_ >= 0; }

    // Closes, breaking off what waits; how many connections had come.
    int close()
    {
        int came = 0;
        if (listening_ < 0)
            return came;
        for (int taken; (taken = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++came)
            ::close(taken);
        ::close(listening_);
        listening_ = -1;
        return came;
    }

private:
    int listening_ = -1;
};

// A private session bus on this machine, ended by its id with the case.
class PrivateBus {
public:
    PrivateBus()
    {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        if (!daemon_.waitForStarted(10000))
            return;
        QByteArray printed;
        QElapsedTimer waited;
        waited.start();
        while (!printed.contains('\n') && waited.elapsed() < 10000 && daemon_.state() == QProcess::Running) {
            daemon_.waitForReadyRead(100);
            printed += daemon_.readAllStandardOutput();
        }
        address_ = QString::fromLocal8Bit(printed.left(printed.indexOf('\n')).trimmed());
    }
    ~PrivateBus()
    {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
    }
    QString address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

// Runs the probe with the session bus at `address`; its report, or a failure.
std::string probeReport(const QString& address)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", address);
    environment.remove("DISPLAY");  // no bus is no bus: nothing is launched for the display
    probe.setProcessEnvironment(environment);
    probe.start(TOLVEX_SESSION_BUS_PROBE, {});
    // The case's own timers run meanwhile.
    QElapsedTimer waited;
    waited.start();
    while (probe.state() != QProcess::NotRunning && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (probe.state() != QProcess::NotRunning) {
        probe.kill();
        probe.waitForFinished(5000);
        ADD_FAILURE() << "the probe did not finish within 30 s: " << probe.readAllStandardError().toStdString();
        return {};
    }
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.exitCode(), 0);
    return probe.readAllStandardOutput().toStdString();
}

TEST(SessionBusAhead, TheMainThreadKeepsItsRoleAndGetsTheOneConnectionWhichDeliversToIt)
{
    const PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon gave no address";
    EXPECT_EQ(probeReport(bus.address()), "main-thread yes\nconnected yes\nconnections 1\nanswered yes\n");
}

TEST(SessionBusAhead, AConnectionStillBeingMadeWhenTheApplicationStartsLeavesMainItsRole)
{
    // The connection is still waiting for the bus while the application starts.
    QTemporaryDir dir;
    SilentBus silent(dir.filePath("silent-bus"));
    ASSERT_TRUE(silent.listening());
    int came = 0;
    QTimer::singleShot(500, [&] { came = silent.close(); });
    EXPECT_EQ(probeReport("unix:path=" + dir.filePath("silent-bus")), "main-thread yes\nconnected no\n");
    EXPECT_EQ(came, 1) << "one connection, made ahead";
}

TEST(SessionBusAhead, WithoutABusTheStartGoesOnUnconnected)
{
    QTemporaryDir dir;
    EXPECT_EQ(probeReport("unix:path=" + dir.filePath("no-bus")), "main-thread yes\nconnected no\n");
}

}  // namespace
