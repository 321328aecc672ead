#include "dialogs/modDownloadNewVersion.h"

#include "platform/base/WaitAside.h"
#include "platform/files/SmallFile.h"
#include "platform/net/NetworkReach.h"
#include "platform/net/UrlDownload.h"
#include "settings/Module1Launchers.h"
#include "settings/Prompts.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QUrl>

#include <optional>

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

// The version file is a few bytes: a server that has not sent it within these
// limits is not waited for any longer, so a silent or trickling server costs the
// start-up a few seconds of the waiting window at most.
constexpr platform::UrlDownloadLimits kVersionFileLimits{.connectMs = 3000, .totalMs = 5000};

}  // namespace

bool IsConnected(const QString& versionFileAddress)
{
    const QUrl address(versionFileAddress);
    if (platform::isLoopbackAddress(address))
        return true;  // nothing to ask the desktop about
    // Asked aside: the desktop's network service may take up to its limit to answer.
    const auto reach = platform::waitAside([](std::stop_token) { return platform::desktopReach(); });
    return reach && platform::worthTrying(*reach, address);
}

bool DownloadFile(const QString& address, const QString& localFile)
{
    const auto isVersionFile = [](const QByteArray& content) { return parseVersionFile(content).ok; };
    // The program's end stops the transfer at once: the wait ends and nothing is kept.
    const auto done = platform::waitAside([&](std::stop_token stop) {
        return platform::downloadUrlToFile(address, localFile, kVersionFileLimits, isVersionFile, stop);
    });
    return done && done->ok;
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
