/*
 * Downloads an http or https address through libcurl into a temporary file, then checks the body
 * and hands it to the safe file writer. configure points libcurl's write callback at a Sink that
 * enforces the size bound, perform drives the transfer with the multi interface so a stop request
 * is noticed, and transferReason turns a failed code and the Sink's flags into a text. The Sink
 * and the error buffer live in downloadUrlToFile for the whole transfer, since libcurl writes into
 * both.
 */
#include "platform/net/UrlDownload.h"

#include "platform/files/SaveFile.h"
#include "platform/net/CurlHandles.h"

#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QUrl>

#include <array>
#include <memory>
#include <optional>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcUrl, "tolvex.url")

constexpr long kMaxRedirects = 3;
// How often the transfer looks whether it is asked to stop.
constexpr int kPollMs = 50;

// Where libcurl's write callback puts the body, and how much it still may.
struct Sink {
    QTemporaryFile* file = nullptr;
    qint64 maxBytes = 0;
    qint64 written = 0;
    bool tooLarge = false;
    bool writeFailed = false;

    // Returning anything other than size*count makes libcurl end the transfer with a write error;
    // the two flags record which cause it was.
    static size_t onData(char* data, size_t size, size_t count, void* self)
    {
        auto* sink = static_cast<Sink*>(self);
        const qint64 bytes = qint64(size * count);
        // The bound is checked before writing, so the file never passes maxBytes: with 60000
        // written and a chunk of 8000, 68000 exceeds 65536 and nothing of the chunk is written.
        if (sink->written + bytes > sink->maxBytes) {
            sink->tooLarge = true;
            return 0;
        }
        if (sink->file->write(data, bytes) != bytes) {
            sink->writeFailed = true;
            return 0;
        }
        sink->written += bytes;
        return size * count;
    }
};

Result fail(const QString& address, const QString& reason, int code)
{
    qCWarning(lcUrl).noquote() << "download of" << address << "failed:" << reason;
    return Result::failure(reason, code);
}

void configure(CURL* easy, const QByteArray& url, const UrlDownloadLimits& limits, Sink& sink, char* error)
{
    curl::fn().curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    // Redirects are held to the same two protocols, so a redirect cannot lead to file or ftp
    // addresses.
    curl::fn().curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl::fn().curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl::fn().curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl::fn().curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // FAILONERROR makes an HTTP status of 400 or more a failed transfer instead of a body.
    curl::fn().curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl::fn().curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connectMs));
    curl::fn().curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(limits.totalMs));
    // A server that announces a larger size is refused before the body comes; one that does not is
    // caught by the Sink.
    curl::fn().curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
    // libcurl then uses no signals for its timeouts.
    curl::fn().curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl::fn().curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    curl::fn().curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Sink::onData);
    curl::fn().curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
}

// libcurl's own text for a failed transfer, with the part of it this side knows.
QString transferReason(CURLcode code, const Sink& sink, const char* error)
{
    // The flags come first because in both cases libcurl only reports a write error.
    if (sink.tooLarge)
        return QStringLiteral("the answer is larger than %1 bytes").arg(sink.maxBytes);
    if (sink.writeFailed)
        return QStringLiteral("the temporary file could not be written");
    return QString::fromUtf8(*error ? error : curl::fn().curl_easy_strerror(code));
}

// The transfer through libcurl's multi interface, so that a stop is seen within
// one poll however silent the server is; nothing when it was stopped.
std::optional<CURLcode> perform(CURL* easy, const std::stop_token& stop)
{
    const CurlMulti multi(curl::fn().curl_multi_init());
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    curl::fn().curl_multi_add_handle(multi.get(), easy);
    std::optional<CURLcode> code;
    int running = 1;
    while (!code) {
        if (stop.stop_requested())
            break;
        if (curl::fn().curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl::fn().curl_multi_info_read(multi.get(), &queued))
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                code = message->data.result;
        // A transfer that stopped running without its DONE message counts as a failure, so the
        // loop cannot go on forever.
        if (!code && running == 0)
            code = CURLE_FAILED_INIT;
        if (!code)
            curl::fn().curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr);
    }
    // The easy handle is taken out of the multi handle before that goes out of scope, after a stop
    // as well.
    curl::fn().curl_multi_remove_handle(multi.get(), easy);
    return code;
}

}  // namespace

Result downloadUrlToFile(const QString& address, const QString& localFile, const UrlDownloadLimits& limits,
                         const UrlContentCheck& accept, std::stop_token stop)
{
    const QUrl url(address);
    // Checked before libcurl is loaded, so a bad address costs no library start.
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https"))
        return fail(address, QStringLiteral("not an http or https address"), kUrlBadAddress);
    if (!startCurl())
        return fail(address, QStringLiteral("libcurl could not start"), kUrlNoLibrary);
    const CurlEasy easy(curl::fn().curl_easy_init());
    if (!easy)
        return fail(address, QStringLiteral("libcurl could not make a handle"), kUrlNoLibrary);
    QTemporaryFile temporary;
    if (!temporary.open())
        return fail(address, "temporary file: " + temporary.errorString(), kUrlTemporaryFile);

    Sink sink{&temporary, limits.maxBytes};
    std::array<char, CURL_ERROR_SIZE> error{};
    configure(easy.get(), url.toEncoded(), limits, sink, error.data());
    const std::optional<CURLcode> done = perform(easy.get(), stop);
    if (!done)
        return fail(address, QStringLiteral("stopped"), kUrlStopped);
    const CURLcode code = *done;
    if (code != CURLE_OK)
        return fail(address, transferReason(code, sink, error.data()), int(code));

    // Writing left the position at the end; the body, at most maxBytes, is read back whole.
    temporary.seek(0);
    const QByteArray content = temporary.readAll();
    if (accept && !accept(content))
        return fail(address, QStringLiteral("the answer is not the file asked for"), kUrlRejectedContent);
    return writeFileSafely(localFile, content);
}

}  // namespace platform
