/*
 * Turns the program's print settings (paper, copies, colour, quality) into CUPS job options, picks
 * a resolution from a queue's choices by quality, converts margins to points and words refusals
 * for a paper or a printer not accepting jobs. An option is added only for a value that can be
 * mapped, so an unknown paper or quality leaves the printer's default.
 */
#include "platform/print/CupsJob.h"

#include "platform/print/Printer.h"

#include <QRegularExpression>

#include <algorithm>

namespace platform {

namespace {

// Dots of a resolution choice, the two directions multiplied; 0 when unreadable.
qint64 dotsOf(const QString& choice)
{
    // Anchored and case-insensitive: "600dpi" gives 360000, "1200x600dpi" 720000, "auto" 0.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)(?:x(\\d+))?dpi$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(choice.trimmed());
    if (!m.hasMatch())
        return 0;
    const qint64 x = m.captured(1).toLongLong();
    const qint64 y = m.captured(2).isEmpty() ? x : m.captured(2).toLongLong();
    return x * y;
}

QByteArray qualityOf(int quality)
{
    using namespace DeviceMode;
    switch (quality) {
    // These are IPP's print-quality values: draft 3, normal 4 and high 5.
    case kQualityDraft: return "3";
    case kQualityMedium: return "4";
    case kQualityHigh: return "5";
    default: return {};
    }
}

QString paperName(int paper)
{
    using namespace DeviceMode;
    switch (paper) {
    case kPaperA3: return QStringLiteral("A3");
    case kPaperA4: return QStringLiteral("A4");
    case kPaperA5: return QStringLiteral("A5");
    case kPaperLetter: return QStringLiteral("Letter");
    case kPaperLegal: return QStringLiteral("Legal");
    // An unknown paper is named by its number in refusals.
    default: return QString::number(paper);
    }
}

}  // namespace

QByteArray mediaOf(int paper)
{
    using namespace DeviceMode;
    switch (paper) {
    // PWG self-describing media names; an unknown paper gives none, and no media option is sent.
    case kPaperA3: return "iso_a3_297x420mm";
    case kPaperA4: return "iso_a4_210x297mm";
    case kPaperA5: return "iso_a5_148x210mm";
    case kPaperLetter: return "na_letter_8.5x11in";
    case kPaperLegal: return "na_legal_8.5x14in";
    default: return {};
    }
}

QMarginsF printableMargins(int left, int top, int right, int bottom)
{
    // 2540 hundredths of a millimetre make an inch of 72 points, so 1000 (10 mm) becomes about
    // 28.35 points.
    constexpr double kPointsPerHundredthMm = 72.0 / 2540.0;
    return QMarginsF(left * kPointsPerHundredthMm, top * kPointsPerHundredthMm, right * kPointsPerHundredthMm,
                     bottom * kPointsPerHundredthMm);
}

QString paperRefusal(const QString& printer, int paper)
{
    return QStringLiteral("%1 has no %2 paper").arg(printer, paperName(paper));
}

QString resolutionForQuality(int quality, const QStringList& choices, const QString& defaultChoice)
{
    QStringList readable;
    for (const QString& c : choices)
        if (dotsOf(c) > 0)
            readable.append(c);
    // With fewer than two readable choices there is nothing to pick, and no Resolution option is
    // sent.
    if (readable.size() < 2)
        return {};
    // The stable sort keeps the queue's order among choices with equal dots.
    std::stable_sort(readable.begin(), readable.end(),
                     [](const QString& a, const QString& b) { return dotsOf(a) < dotsOf(b); });
    switch (quality) {
    case DeviceMode::kQualityDraft: return readable.front();
    case DeviceMode::kQualityHigh: return readable.back();
    case DeviceMode::kQualityMedium:
        // For 300, 600 and 1200 dpi without a readable default, medium takes index 1, 600; with
        // four choices it takes the lower middle one.
        return readable.contains(defaultChoice) ? defaultChoice : readable.at((readable.size() - 1) / 2);
    default: return {};
    }
}

CupsOptions cupsJobOptions(const CupsJobSettings& s, const QStringList& resolutionChoices,
                           const QString& defaultResolution)
{
    CupsOptions options;
    if (const QByteArray media = mediaOf(s.paper); !media.isEmpty())
        options.append({QByteArray("media"), media});
    // At least one copy is asked for, even for a zero or negative count.
    options.append({QByteArray("copies"), QByteArray::number(std::max(1, s.copies))});
    if (s.colorMode == DeviceMode::kColour)
        options.append({QByteArray("print-color-mode"), QByteArray("color")});
    else if (s.colorMode == DeviceMode::kMonochrome)
        options.append({QByteArray("print-color-mode"), QByteArray("monochrome")});
    if (const QByteArray quality = qualityOf(s.quality); !quality.isEmpty())
        options.append({QByteArray("print-quality"), quality});
    if (const QString dpi = resolutionForQuality(s.quality, resolutionChoices, defaultResolution); !dpi.isEmpty())
        options.append({QByteArray("Resolution"), dpi.toUtf8()});
    return options;
}

std::optional<QString> destinationRefusal(const QString& acceptingJobs, const QString& stateMessage)
{
    // Only "false", in any case, refuses; an empty or other value lets the job go.
    if (acceptingJobs.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return QStringLiteral("the printer is not accepting jobs") +
           (stateMessage.isEmpty() ? QString() : QStringLiteral(": ") + stateMessage);
}

}  // namespace platform
