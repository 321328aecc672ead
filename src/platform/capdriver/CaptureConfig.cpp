/*
 * Turns the capture layer's environment variables into one CaptureConfig, reading each variable
 * through a parser that gives nullopt for text it cannot use; readVariable then keeps the default
 * and records a note naming the variable, its text and the value kept. fromEnvironment reads the
 * variables in a fixed order, and the frame-size checks depend on it: sizes and format are read
 * first, then reconciled by fitFormatToSizes. The public parsers for scenes, sizes and sound
 * sources are also used on their own, outside the environment reading.
 */
#include "platform/capdriver/CaptureConfig.h"

#include "platform/capdriver/CaptureTypes.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace platform::capdriver {

namespace {

// Upper bound applied by readCount to TOLVEX_SYNTH_CONNECT_FAIL; a larger count is cut to this
// with a note.
constexpr int kMaxConnectFailures = 1000000;

// Reads decimal seconds and gives rounded milliseconds, accepting 0 to 1e9 seconds: "2.5" gives
// 2500, "0.0004" gives 0, and "-1", "inf" or "nan" give nullopt.
std::optional<qint64> parseSeconds(const QString& text)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > 1e9)
        return std::nullopt;
    return std::llround(seconds * 1000.0);
}

// Exactly six hex digits, in either case and with no prefix, read in pairs as red, green and blue:
// "FF8000" gives red 255, green 128, blue 0.
std::optional<QRgb> parseColour(const QString& hex)
{
    static const QRegularExpression sixHex("^[0-9A-Fa-f]{6}$");
    if (!sixHex.match(hex).hasMatch())
        return std::nullopt;
    return qRgb(hex.mid(0, 2).toInt(nullptr, 16), hex.mid(2, 2).toInt(nullptr, 16),
                hex.mid(4, 2).toInt(nullptr, 16));
}

// Both "at" and "for" must appear and zero is allowed for either; a key given twice keeps its last
// value. "at=10,for=5" gives eventAtMs 10000 and eventForMs 5000.
std::optional<SyntheticScene> parseEvent(const QString& text)
{
    SyntheticScene scene;
    scene.kind = SyntheticScene::Kind::Event;
    bool haveAt = false, haveFor = false;
    for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
        const QString key = part.section('=', 0, 0).trimmed();
        const auto value = parseSeconds(part.section('=', 1).trimmed());
        // A part without '=' has an empty value, which parseSeconds already rejects, so that part
        // fails here too.
        if (!value || !part.contains('='))
            return std::nullopt;
        if (key == "at") {
            scene.eventAtMs = *value;
            haveAt = true;
        } else if (key == "for") {
            scene.eventForMs = *value;
            haveFor = true;
        } else {
            return std::nullopt;
        }
    }
    if (!haveAt || !haveFor)
        return std::nullopt;
    return scene;
}

// "every=S,by=RRGGBB[,at=S][,count=N]"; the first step comes at `at`, by default
// one period after the start.
std::optional<SyntheticScene> parseSteps(const QString& text)
{
    SyntheticScene scene;
    scene.kind = SyntheticScene::Kind::Steps;
    bool haveEvery = false, haveBy = false;
    std::optional<qint64> at;
    for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
        if (!part.contains('='))
            return std::nullopt;
        const QString key = part.section('=', 0, 0).trimmed();
        const QString value = part.section('=', 1).trimmed();
        if (key == "every") {
            const auto ms = parseSeconds(value);
            // A period that rounds to 0 ms, such as "every=0.0004", is refused, since a step every
            // 0 ms is meaningless.
            if (!ms || *ms <= 0)
                return std::nullopt;
            scene.stepEveryMs = *ms;
            haveEvery = true;
        } else if (key == "by") {
            const auto by = parseColour(value);
            if (!by)
                return std::nullopt;
            scene.stepBy = *by;
            haveBy = true;
        } else if (key == "at") {
            at = parseSeconds(value);
            if (!at)
                return std::nullopt;
        } else if (key == "count") {
            bool ok = false;
            scene.stepCount = value.toInt(&ok);
            if (!ok || scene.stepCount < 0)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!haveEvery || !haveBy)
        return std::nullopt;
    // Applied after the loop so that "at" may come before or after "every": "every=2,by=000008"
    // puts the first step at 2000 ms.
    scene.stepAtMs = at.value_or(scene.stepEveryMs);
    return scene;
}


std::optional<int> parseCount(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

std::optional<CaptureConfig::Drivers> parseDrivers(const QString& text)
{
    // Matched without regard to case or surrounding spaces, so " V4L2 " selects V4l2.
    const QString t = text.trimmed().toLower();
    if (t == "all")
        return CaptureConfig::Drivers::All;
    if (t == "v4l2")
        return CaptureConfig::Drivers::V4l2;
    if (t == "synthetic")
        return CaptureConfig::Drivers::Synthetic;
    return std::nullopt;
}

QString driversText(CaptureConfig::Drivers drivers)
{
    switch (drivers) {
    case CaptureConfig::Drivers::V4l2:
        return QStringLiteral("v4l2");
    case CaptureConfig::Drivers::Synthetic:
        return QStringLiteral("synthetic");
    case CaptureConfig::Drivers::All:
        // All falls out of the switch to the shared return below, which also covers any value
        // outside the three cases.
        break;
    }
    return QStringLiteral("all");
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString sizesText(const QList<QSize>& sizes)
{
    QStringList texts;
    for (const QSize size : sizes)
        texts.append(sizeText(size));
    return texts.join(u',');
}

// Reads one variable when it is set; a value that cannot be used leaves `target` as
// it was and notes the variable, its value and what is used instead.
template <class T, class Parse, class Show>
void readVariable(const char* name, T& target, Parse parse, Show show, QStringList& notes)
{
    if (!qEnvironmentVariableIsSet(name))
        return;
    const QString value = qEnvironmentVariable(name);
    // A set value that parses replaces the default, even one equal to it; only text the parser
    // refuses leaves a note.
    if (const auto parsed = parse(value)) {
        target = *parsed;
        return;
    }
    notes.append(QStringLiteral("%1=\"%2\" cannot be used; using %3").arg(QLatin1String(name), value, show(target)));
}

// A count above `limit` is cut to it, with a note.
void readCount(const char* name, int& target, int limit, QStringList& notes)
{
    readVariable(name, target, parseCount, [](int n) { return QString::number(n); }, notes);
    // Checked after reading, so a value that parsed fine is still cut:
    // TOLVEX_SYNTH_CONNECT_FAIL=2000000 becomes 1000000 with a second note.
    if (target > limit) {
        notes.append(QStringLiteral("%1=%2 is above %3; using %3").arg(QLatin1String(name)).arg(target).arg(limit));
        target = limit;
    }
}

void readConnectFailures(CaptureConfig& config, QStringList& notes)
{
    const char* name = "TOLVEX_SYNTH_CONNECT_FAIL";
    // "all", in any case and with spaces trimmed, turns every connect into a failure and leaves
    // connectFailures at its default.
    if (qEnvironmentVariable(name).trimmed().toLower() == "all") {
        config.failAllConnects = true;
        return;
    }
    readCount(name, config.connectFailures, kMaxConnectFailures, notes);
}

void readDeviceCount(CaptureConfig& config, QStringList& notes)
{
    readCount("TOLVEX_SYNTH_DEVICES", config.syntheticDevices, kMaxDrivers, notes);
}

// A first size the device would not accept itself falls back to one it does.
void fitFormatToSizes(CaptureConfig& config, QStringList& notes)
{
    // syntheticSizes is never empty here: the default list has seven sizes and parseSizes refuses
    // an empty one.
    if (config.syntheticSizes.contains(config.syntheticFormat))
        return;
    // Prefers 640x480 when the list has it, otherwise the list's first size: with sizes
    // "320x240,1280x720" and the default format, the format becomes 320x240.
    const QSize used = config.syntheticSizes.contains(QSize(640, 480)) ? QSize(640, 480)
                                                                         : config.syntheticSizes.first();
    // The default format falls back silently; only a format the user set earns a note.
    if (qEnvironmentVariableIsSet("TOLVEX_SYNTH_FORMAT"))
        notes.append(QStringLiteral("TOLVEX_SYNTH_FORMAT=%1 is not one of the sizes %2; using %3")
                         .arg(sizeText(config.syntheticFormat), sizesText(config.syntheticSizes), sizeText(used)));
    config.syntheticFormat = used;
}

}  // namespace

QList<QSize> CaptureConfig::defaultSyntheticSizes()
{
    return {{160, 120}, {176, 144}, {320, 240}, {352, 288}, {640, 480}, {1280, 720}, {1920, 1080}};
}

std::optional<SyntheticScene> parseScene(const QString& text)
{
    const QString t = text.trimmed();
    if (t == "bars")
        return SyntheticScene{};
    if (t == "still") {
        SyntheticScene scene;
        scene.kind = SyntheticScene::Kind::Still;
        return scene;
    }
    // The prefixes are matched with case, and each is six characters long, hence mid(6) for the
    // text after it.
    if (t.startsWith("still:")) {
        const auto colour = parseColour(t.mid(6));
        if (!colour)
            return std::nullopt;
        SyntheticScene scene;
        scene.kind = SyntheticScene::Kind::Still;
        scene.stillColour = colour;
        return scene;
    }
    if (t.startsWith("event:"))
        return parseEvent(t.mid(6));
    if (t.startsWith("steps:"))
        return parseSteps(t.mid(6));
    return std::nullopt;
}

std::optional<QSize> parseSize(const QString& text)
{
    // Spaces are allowed around each number and around the 'x' or 'X'; at most five digits each,
    // then 1..8192 is checked, so "10000x10" matches the pattern but is refused.
    static const QRegularExpression form("^\\s*(\\d{1,5})\\s*[xX]\\s*(\\d{1,5})\\s*$");
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
    if (size.width() < 1 || size.height() < 1 || size.width() > 8192 || size.height() > 8192)
        return std::nullopt;
    return size;
}

std::optional<QList<QSize>> parseSizes(const QString& text)
{
    QList<QSize> sizes;
    // One unreadable part refuses the whole list, while empty parts such as in "640x480,,320x240"
    // are skipped; a repeated size keeps only its first place.
    for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
        const auto size = parseSize(part);
        if (!size)
            return std::nullopt;
        if (!sizes.contains(*size))
            sizes.append(*size);
    }
    if (sizes.isEmpty())
        return std::nullopt;
    return sizes;
}

std::optional<AudioSource> parseAudioSource(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == "alsa")
        return AudioSource::Alsa;
    if (t == "synthetic")
        return AudioSource::Synthetic;
    if (t == "none")
        return AudioSource::None;
    return std::nullopt;
}

QString audioSourceText(AudioSource source)
{
    switch (source) {
    case AudioSource::Alsa: return QStringLiteral("alsa");
    case AudioSource::Synthetic: return QStringLiteral("synthetic");
    case AudioSource::None: return QStringLiteral("none");
    }
    // Reached only by a value outside the three enumerators, giving an empty text.
    return {};
}

CaptureConfig CaptureConfig::fromEnvironment(QStringList& notes)
{
    CaptureConfig config;
    readVariable("TOLVEX_CAPTURE_DRIVERS", config.drivers, parseDrivers, driversText, notes);
    readDeviceCount(config, notes);
    readVariable("TOLVEX_SYNTH_SCENE", config.scene, parseScene,
                 [](const SyntheticScene&) { return QStringLiteral("bars"); }, notes);
    readVariable("TOLVEX_SYNTH_SIZES", config.syntheticSizes, parseSizes, sizesText, notes);
    readVariable("TOLVEX_SYNTH_FORMAT", config.syntheticFormat, parseSize, sizeText, notes);
    // Must follow the reading of both TOLVEX_SYNTH_SIZES and TOLVEX_SYNTH_FORMAT, since it checks
    // one against the other.
    fitFormatToSizes(config, notes);
    readConnectFailures(config, notes);
    // Taken as is; an unset variable gives an empty path.
    config.tracePath = qEnvironmentVariable("TOLVEX_CAPTURE_TRACE");
    readVariable("TOLVEX_AUDIO", config.syntheticAudio, parseAudioSource, audioSourceText, notes);
    return config;
}

CaptureConfig CaptureConfig::fromEnvironment()
{
    QStringList notes;
    CaptureConfig config = fromEnvironment(notes);
    for (const QString& note : notes)
        std::fprintf(stderr, "%s\n", qPrintable(note));
    return config;
}

}  // namespace platform::capdriver
