// Starts the way the program's main does, with the session bus connected ahead on a
// thread before the application exists, and then reports, one finding a line:
//   main-thread yes|no  the toolkit took main's thread for its main thread
//   connected yes|no    the connection the main thread gets is up
//   connections N       how many connections this process holds on the bus
//   answered yes|no     a call from another connection reached an object of the main
//                       thread and its answer came back
// Exits 0 once it has reported.
#include "platform/shell/SessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

bool createdOffMainThread = false;

void watchMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.contains("not created in the main() thread"))
        createdOffMainThread = true;
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// How many connections of this process the bus knows.
int connectionsOfThisProcess(const QDBusConnection& bus)
{
    int count = 0;
    const QStringList names = bus.interface()->registeredServiceNames().value();
    for (const QString& name : names)
        if (name.startsWith(':') && bus.interface()->servicePid(name).value() == uint(::getpid()))
            ++count;
    return count;
}

}  // namespace

class Probe : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tolvex.Probe")
public slots:
    QString ping() { return QThread::currentThread() == thread() ? "pong" : "wrong thread"; }
};

int main(int argc, char** argv)
{
    qInstallMessageHandler(watchMessages);
    std::jthread sessionBus = platform::connectSessionBusAhead();
    // The connecting thread gets ahead of the application, as it may on a loaded
    // machine: the order of the two threads' first use of the toolkit is probed.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QCoreApplication app(argc, argv);
    sessionBus.join();

    std::printf("main-thread %s\n",
                !createdOffMainThread && app.thread() == QThread::currentThread() ? "yes" : "no");
    QDBusConnection bus = QDBusConnection::sessionBus();
    std::printf("connected %s\n", bus.isConnected() ? "yes" : "no");
    if (!bus.isConnected())
        return 0;
    std::printf("connections %d\n", connectionsOfThisProcess(bus));

    Probe probe;
    bus.registerObject("/probe", &probe, QDBusConnection::ExportAllSlots);
    const QDBusConnection peer = QDBusConnection::connectToBus(QString::fromLocal8Bit(qgetenv("DBUS_SESSION_BUS_ADDRESS")), "peer");
    const QDBusMessage call = QDBusMessage::createMethodCall(bus.baseService(), "/probe", "org.tolvex.Probe", "ping");
    QDBusPendingCallWatcher watcher(peer.asyncCall(call, 10000));
    bool answered = false;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &app, [&] {
        const QDBusPendingReply<QString> reply = watcher;
        answered = reply.isValid() && reply.value() == "pong";
        app.quit();
    });
    QTimer::singleShot(15000, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("answered %s\n", answered ? "yes" : "no");
    return 0;
}

#include "session_bus_probe.moc"
