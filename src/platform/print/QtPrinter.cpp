#include "platform/base/WaitAside.h"
#include "platform/files/SaveFile.h"
#include "platform/print/CupsApi.h"
#include "platform/print/CupsJob.h"
#include "platform/print/PrintLog.h"
#include "platform/print/Printer.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

namespace {

using namespace std::chrono_literals;

constexpr double kTwipsPerInch = 1440.0;
// Print quality as the resolution of the page's PDF.
constexpr int kDraftDpi = 150;
constexpr int kNormalDpi = 300;
constexpr int kHighDpi = 600;
// The page goes to the print server in pieces of this size; each piece that is
// taken starts the limit of the next wait again.
constexpr qsizetype kSendPiece = 64 * 1024;

Result refused(const char* what, int value)
{
    qCWarning(lcPrint) << "printer refuses" << what << value;
    return Result::failure(QStringLiteral("%1 %2 not taken").arg(what).arg(value), PrintError::kInvalidSetting);
}

Result noPrinter(const QString& reason)
{
    qCWarning(lcPrint).noquote() << "the print job was not sent:" << reason;
    return Result::failure(reason, PrintError::kNoPrinter);
}

// Everything a job needs, handed from the window's thread to the job's own.
struct JobRequest {
    PrintDestination destination;
    CupsJobSettings job;
    QPageSize paper{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool monochrome = false;
    int dpi = kNormalDpi;
    QImage picture;
    QSizeF sizeTwips;
};

// The page as a PDF: the paper in its orientation, the picture at the first
// printable point (inside margins) in its twips size and its own pixels.
std::optional<QByteArray> renderPdf(const JobRequest& r, const QMarginsF& margins)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(QStringLiteral("Tolvex picture"));
        pdf.setCreator(QStringLiteral("Tolvex"));
        pdf.setResolution(r.dpi);
        pdf.setPageLayout(QPageLayout(r.paper, r.orientation, margins, QPageLayout::Point));
        QPainter painter;
        if (!painter.begin(&pdf))
            return std::nullopt;
        const double dpi = pdf.logicalDpiX();
        const QRectF target(0, 0, r.sizeTwips.width() * dpi / kTwipsPerInch, r.sizeTwips.height() * dpi / kTwipsPerInch);
        // The picture's own pixels go into the document (no JPEG recompression).
        painter.setRenderHint(QPainter::LosslessImageRendering, true);
        painter.drawImage(target, r.monochrome ? r.picture.convertToFormat(QImage::Format_Grayscale8) : r.picture);
        if (!painter.end())
            return std::nullopt;
    }
    return bytes;
}

// The one connection of a job to the print server, owned once. Every wait on it
// (connecting, each answer, each piece of the page sent) ends at its deadline or
// when the job is asked to stop, however silent the server is.
class CupsConnection {
public:
    CupsConnection(WaitDeadline& deadline, std::stop_token stop)
        : deadline_(deadline), cancelOnStop_(stop, [this] { cancel_ = 1; })
    {
        const QByteArray server(cups::fn().cupsServer());
        http_ = cups::fn().httpConnect2(server.constData(), cups::fn().ippPort(), nullptr, AF_UNSPEC,
                                        cups::fn().cupsEncryption(), 1, int(deadline.limit().count()), &cancel_);
        if (http_)
            cups::fn().httpSetTimeout(http_, kTick, &CupsConnection::onTimeout, this);
    }
    ~CupsConnection()
    {
        if (http_)
            cups::fn().httpClose(http_);
    }
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;
    http_t* get() const { return http_; }

private:
    static constexpr double kTick = 0.1;  // seconds between looks at the deadline
    static int onTimeout(http_t*, void* self)
    {
        return static_cast<CupsConnection*>(self)->deadline_.expired() ? 0 : 1;
    }
    WaitDeadline& deadline_;
    int cancel_ = 0;
    std::stop_callback<std::function<void()>> cancelOnStop_;
    http_t* http_ = nullptr;
};

// One CUPS destination, owned once.
struct CupsDest {
    cups_dest_t* dest = nullptr;
    CupsDest(http_t* http, const QString& name)
        : dest(cups::fn().cupsGetNamedDest(http, name.isEmpty() ? nullptr : name.toUtf8().constData(), nullptr))
    {
    }
    ~CupsDest()
    {
        if (dest)
            cups::fn().cupsFreeDests(1, dest);
    }
    CupsDest(const CupsDest&) = delete;
    CupsDest& operator=(const CupsDest&) = delete;
    QString option(const char* name) const
    {
        return QString::fromUtf8(cups::fn().cupsGetOption(name, dest->num_options, dest->options));
    }
};

// What a destination supports (its media and their printable areas), owned once.
struct CupsDestInfo {
    cups_dinfo_t* info = nullptr;
    CupsDestInfo(http_t* http, cups_dest_t* dest) : info(cups::fn().cupsCopyDestInfo(http, dest)) {}
    ~CupsDestInfo()
    {
        if (info)
            cups::fn().cupsFreeDestInfo(info);
    }
    CupsDestInfo(const CupsDestInfo&) = delete;
    CupsDestInfo& operator=(const CupsDestInfo&) = delete;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// The PPD's resolution choices and its default; empty for a driverless queue.
struct ResolutionChoices {
    QStringList choices;
    QString defaultChoice;
};
ResolutionChoices resolutionChoices(http_t* http, const char* printer)
{
    ResolutionChoices out;
    const char* file = cups::fn().cupsGetPPD2(http, printer);
    if (!file)
        return out;
    const QByteArray path(file);
    if (ppd_file_t* ppd = cups::fn().ppdOpenFile(path.constData())) {
        if (ppd_option_t* option = cups::fn().ppdFindOption(ppd, "Resolution")) {
            for (int i = 0; i < option->num_choices; ++i)
                out.choices.append(QString::fromUtf8(option->choices[i].choice));
            out.defaultChoice = QString::fromUtf8(option->defchoice);
        }
        cups::fn().ppdClose(ppd);
    }
    unlink(path.constData());
    return out;
}
#pragma GCC diagnostic pop

// Why a step with the server failed: the deadline, a stop, or the server's word.
QString serverFailure(const WaitDeadline& deadline, const QString& what)
{
    if (deadline.stopRequested())
        return what + QStringLiteral(": stopped, the program ends");
    if (deadline.expired())
        return what + QStringLiteral(": the print server did not answer within %1 s").arg(deadline.limit().count() / 1000.0);
    return what + QStringLiteral(": ") + QString::fromUtf8(cups::fn().cupsLastErrorString());
}

// The page to a CUPS printer, all of it on the job's own thread.
Result sendToPrinter(const JobRequest& r, std::stop_token stop)
{
    if (Result loaded = cups::load(); !loaded)
        return noPrinter(loaded.reason);
    WaitDeadline deadline(kPrintServerAnswerLimit, stop);
    CupsConnection server(deadline, stop);
    if (!server.get())
        return noPrinter(serverFailure(deadline, QStringLiteral("the print server cannot be reached")));
    http_t* http = server.get();
    const QString wanted = r.destination.printerName.isEmpty() ? QStringLiteral("the default printer") : r.destination.printerName;
    const CupsDest dest(http, r.destination.printerName);
    if (!dest.dest)
        return noPrinter(serverFailure(deadline, QStringLiteral("no printer %1").arg(wanted)));
    const QString name = QString::fromUtf8(dest.dest->name);
    if (const auto why = destinationRefusal(dest.option("printer-is-accepting-jobs"), dest.option("printer-state-message")))
        return noPrinter(name + QStringLiteral(": ") + *why);
    if (dest.option("printer-state") == QLatin1String("5"))
        qCInfo(lcPrint) << dest.dest->name << "is stopped; the job waits in its queue";

    // The chosen paper must be one the printer has: a printer without it would
    // shrink the page onto another one.
    QMarginsF margins;
    const QByteArray media = mediaOf(r.job.paper);
    if (!media.isEmpty()) {
        deadline.restart();
        const CupsDestInfo info(http, dest.dest);
        if (!info.info && deadline.expired())
            return noPrinter(serverFailure(deadline, name));
        cups_size_t size{};
        if (info.info && cups::fn().cupsGetDestMediaByName(http, dest.dest, info.info, media.constData(),
                                                           CUPS_MEDIA_FLAGS_DEFAULT, &size))
            margins = printableMargins(size.left, size.top, size.right, size.bottom);
        else if (deadline.expired())
            return noPrinter(serverFailure(deadline, name));
        else if (info.info && cups::fn().cupsFindDestSupported(http, dest.dest, info.info, CUPS_MEDIA))
            return noPrinter(paperRefusal(name, r.job.paper));
    }
    deadline.restart();
    const ResolutionChoices resolutions = resolutionChoices(http, dest.dest->name);
    if (deadline.expired())
        return noPrinter(serverFailure(deadline, name));

    const std::optional<QByteArray> pdf = renderPdf(r, margins);
    if (!pdf)
        return noPrinter(QStringLiteral("the page could not be written"));

    const CupsOptions options = cupsJobOptions(r.job, resolutions.choices, resolutions.defaultChoice);
    cups_option_t* list = nullptr;
    int count = 0;
    for (const auto& [key, value] : options)
        count = cups::fn().cupsAddOption(key.constData(), value.constData(), count, &list);
    deadline.restart();
    const int job = cups::fn().cupsCreateJob(http, dest.dest->name, "Tolvex picture", count, list);
    cups::fn().cupsFreeOptions(count, list);
    if (job == 0)
        return noPrinter(serverFailure(deadline, name));
    bool sent = cups::fn().cupsStartDocument(http, dest.dest->name, job, "Tolvex picture", CUPS_FORMAT_PDF, 1) ==
                HTTP_STATUS_CONTINUE;
    for (qsizetype at = 0; sent && at < pdf->size(); at += kSendPiece) {
        deadline.restart();
        sent = cups::fn().cupsWriteRequestData(http, pdf->constData() + at,
                                               size_t(std::min(kSendPiece, pdf->size() - at))) == HTTP_STATUS_CONTINUE;
    }
    deadline.restart();
    const ipp_status_t finished = cups::fn().cupsFinishDocument(http, dest.dest->name);
    if (!sent || finished > IPP_STATUS_OK_EVENTS_COMPLETE) {
        const QString why = serverFailure(deadline, name);
        if (!deadline.stopRequested() && !deadline.expired())
            cups::fn().cupsCancelJob2(http, dest.dest->name, job, 0);
        return noPrinter(why);
    }
    qCInfo(lcPrint) << "print job" << job << "sent to" << dest.dest->name;
    return Result::success();
}

// The page as a PDF file, through the safe writer: a failed write never leaves a
// partial file in the place of an older one.
Result writePdfFile(const JobRequest& r)
{
    const std::optional<QByteArray> pdf = renderPdf(r, QMarginsF(0, 0, 0, 0));
    if (!pdf)
        return noPrinter(QStringLiteral("the page could not be written"));
    const Result written = writeFileSafely(r.destination.outputFile, *pdf);
    if (!written)
        return Result::failure(written.reason, PrintError::kNoPrinter);
    return written;
}

// The settings are kept here; the job (the page, the print server) runs on a
// thread of its own when the document ends, while the window's thread waits
// without user input: the windows keep painting, a silent print server ends the
// job at its deadline, and the program's end stops it at once.
class JobPrinter : public Printer {
public:
    explicit JobPrinter(const PrintDestination& destination) { request_.destination = destination; }

    Result setOrientation(int mode) override
    {
        if (mode != DeviceMode::kPortrait && mode != DeviceMode::kLandscape)
            return refused("orientation", mode);
        request_.orientation = mode == DeviceMode::kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        request_.job.orientation = mode;
        return Result::success();
    }
    Result setColorMode(int mode) override
    {
        if (mode != DeviceMode::kColour && mode != DeviceMode::kMonochrome)
            return refused("colour mode", mode);
        request_.monochrome = mode == DeviceMode::kMonochrome;
        request_.job.colorMode = mode;
        return Result::success();
    }
    Result setCopies(int copies) override
    {
        if (copies < 1)
            return refused("copies", copies);
        // A printer job asks CUPS for its copies; the PDF holds the page once.
        request_.job.copies = copies;
        return Result::success();
    }
    Result setPrintQuality(int mode) override
    {
        switch (mode) {
        case DeviceMode::kQualityDraft: request_.dpi = kDraftDpi; break;
        case DeviceMode::kQualityMedium: request_.dpi = kNormalDpi; break;
        case DeviceMode::kQualityHigh: request_.dpi = kHighDpi; break;
        default: return refused("print quality", mode);
        }
        request_.job.quality = mode;
        return Result::success();
    }
    Result setPaperSize(int mode) override
    {
        const std::optional<QPageSize::PageSizeId> id = pageSizeOf(mode);
        if (!id)
            return refused("paper size", mode);
        request_.paper = QPageSize(*id);
        request_.job.paper = mode;
        return Result::success();
    }
    Result drawPicture(const QImage& picture, const QSizeF& sizeTwips) override
    {
        request_.picture = picture;
        request_.sizeTwips = sizeTwips;
        drawn_ = true;
        return Result::success();
    }
    Result endDoc() override
    {
        if (!drawn_)
            return Result::failure(QStringLiteral("nothing to print"), PrintError::kNoPrinter);
        drawn_ = false;
        const JobRequest request = request_;
        const auto done = waitAside([request](std::stop_token stop) {
            return request.destination.toFile() ? writePdfFile(request) : sendToPrinter(request, stop);
        });
        if (!done)
            return noPrinter(QStringLiteral("stopped, the program ends"));
        return *done;
    }

private:
    static std::optional<QPageSize::PageSizeId> pageSizeOf(int mode)
    {
        switch (mode) {
        case DeviceMode::kPaperA3: return QPageSize::A3;
        case DeviceMode::kPaperA4: return QPageSize::A4;
        case DeviceMode::kPaperA5: return QPageSize::A5;
        case DeviceMode::kPaperLetter: return QPageSize::Letter;
        case DeviceMode::kPaperLegal: return QPageSize::Legal;
        default: return std::nullopt;
        }
    }

    JobRequest request_;
    bool drawn_ = false;
};

}  // namespace

PrintServerState probePrintServer()
{
    const auto state = waitAside([](std::stop_token stop) {
        if (!cups::load())
            return PrintServerState::Absent;
        WaitDeadline deadline(kPrintServerAnswerLimit, stop);
        const CupsConnection server(deadline, stop);
        if (!server.get())
            return deadline.expired() ? PrintServerState::Silent : PrintServerState::Absent;
        const CupsDest dest(server.get(), QString());
        return !dest.dest && deadline.expired() ? PrintServerState::Silent : PrintServerState::Answers;
    });
    if (state == PrintServerState::Silent)
        qCWarning(lcPrint) << "the print server did not answer within" << kPrintServerAnswerLimit.count() << "ms";
    return state.value_or(PrintServerState::Silent);
}

std::unique_ptr<Printer> makePrinter(const PrintDestination& destination)
{
    return std::make_unique<JobPrinter>(destination);
}

std::unique_ptr<Printer> makeDefaultPrinter()
{
    return makePrinter({});
}

std::unique_ptr<Printer> makePdfPrinter(const QString& outputFile)
{
    return makePrinter({QString(), outputFile});
}

}  // namespace platform
