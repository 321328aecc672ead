#include "platform/shell/SessionBus.h"

#include <QDBusConnection>
#include <QThread>

namespace platform {

std::jthread connectSessionBusAhead()
{
    // The toolkit takes the first thread that asks for its thread data as the main
    // thread: this one asks before the connecting thread can.
    QThread::currentThread();
    return std::jthread([] { QDBusConnection::sessionBus(); });
}

}  // namespace platform
