#include "dialogs/modDownloadNewVersion.h"

#include "platform/files/SmallFile.h"
#include "platform/net/NetworkReach.h"
#include "platform/net/UrlDownload.h"
#include "settings/Module1Launchers.h"
#include "settings/Prompts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QUrl>

#include <optional>
#include <thread>

namespace {

Q_LOGGING_CATEGORY(lcUpdate, "tolvex.update")

// The check runs from the start that reads this count on.
constexpr qint64 kFirstCheckedStart = 6;

bool takeCount(Registry& registry, const QString& section)
{
    const qint64 count = storedNumber(registry.getSetting(section, "WaitForNew", "1"));
    registry.saveSetting(section, "WaitForNew", QString::number(count + 1));
    return count >= kFirstCheckedStart;
}

std::optional<VersionFile> readVersionFile(const QString& path)
{
    // A regular file of settings size only: never waits on a pipe or a device.
    const platform::SmallFileRead read = platform::readSmallFile(path);
    if (!read.result) {
        qCWarning(lcUpdate).noquote() << "cannot read" << path << ":" << read.result.reason;
        return std::nullopt;
    }
    return parseVersionFile(read.bytes);
}

// Runs `work` on a thread of its own while the window's thread waits for it in an
// event loop that takes no user input: the windows are painted and timers tick
// meanwhile, and a key or a click waits until the work is done.
template <typename Work>
auto runAside(Work work) -> decltype(work())
{
    QEventLoop wait;
    std::optional<decltype(work())> result;
    std::jthread worker([&] {
        result.emplace(work());
        QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
    });
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return std::move(*result);
}

}  // namespace

bool IsConnected(const QString& versionFileAddress)
{
    const QUrl address(versionFileAddress);
    if (platform::isLoopbackAddress(address))
        return true;  // nothing to ask the desktop about
    // Asked aside: the desktop's network service may take up to its limit to answer.
    return platform::worthTrying(runAside([] { return platform::desktopReach(); }), address);
}

bool DownloadFile(const QString& address, const QString& localFile)
{
    const auto isVersionFile = [](const QByteArray& content) { return parseVersionFile(content).ok; };
    return runAside([&] { return platform::downloadUrlToFile(address, localFile, {}, isVersionFile); }).ok;
}

void CheckNewVersion(UpdateCheckServices& services, const UpdateCheckRequest& request)
{
    Registry& registry = services.registry;
    // No address configured: no check, no count and no network.
    if (request.versionFileAddress.trimmed().isEmpty())
        return;
    if (!takeCount(registry, request.section))
        return;
    if (registry.getSetting(request.section, "NoURLupdate") == "Yes")
        return;
    if (!services.isConnected(request.versionFileAddress))
        return;
    if (!DownloadFile(request.versionFileAddress, request.localFile))
        return;
    const auto file = readVersionFile(request.localFile);
    if (!file)
        return;
    const qint64 declined = storedNumber(registry.getSetting(request.section, "Download", "0"));
    const auto offer = offerFor(*file, request.runningVersion, declined);
    if (!offer)
        return;
    switch (services.prompts.yesNoCancel(services.owner, offer->text, offer->title, BoxIcon::None)) {
    case BoxAnswer::Yes: OpenWebPage(services.shell, request.pageAddress); break;
    case BoxAnswer::No: registry.saveSetting(request.section, "Download", QString::number(offer->number)); break;
    default: break;
    }
}

UpdateCheckRequest startupUpdateRequest(const QString& appPath)
{
    const UpdateAddresses addresses = updateAddresses();
    return {addresses.page, addresses.versionFile, appPath + "/dversion.ver"};
}

bool updateCheckConfigured(const UpdateCheckRequest& request)
{
    return !request.versionFileAddress.trimmed().isEmpty();
}
