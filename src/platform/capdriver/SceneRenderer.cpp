/*
 * Makes test-pattern frames and the colours behind them. The still, event and steps scenes are a
 * single fill whose colour depends on the scene and the time. The bars scene is a cached
 * background copied each time, with a moving square and a clock drawn onto the copy. filled and
 * barsBackground keep their last image together with the ScenePicture (and colour) it was made
 * from. They rebuild it only when these change, so repeated calls return the same shared pixels.
 */
#include "platform/capdriver/SceneRenderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTime>

#include <algorithm>
#include <array>

namespace platform::capdriver {

namespace {

constexpr QRgb kDefaultStill = 0x336699;
constexpr qint64 kSweepPeriodMs = 4000;
constexpr QRgb kBand = 0x101010;

// Wraps at 256, e.g. 200 shifted by 128 gives 328 & 0xFF = 72.
int shifted(int channel, int by) { return (channel + by) & 0xFF; }

// The bottom 30%: a height of 480 gives a band from row 336 that is 144 rows tall, with no row
// lost to rounding.
QRect bandRect(QSize size) { return {0, size.height() * 7 / 10, size.width(), size.height() - size.height() * 7 / 10}; }

int trackWidth(QSize size) { return size.width() / 2; }

QString clockText(qint64 ms)
{
    // Wraps at one day, e.g. 90061001 ms becomes 3661001, shown as 01:01:01.001.
    return QTime::fromMSecsSinceStartOfDay(int(ms % (24LL * 3600 * 1000))).toString("hh:mm:ss.zzz");
}

QFont pixelFont(int pixels)
{
    QFont font("DejaVu Sans Mono");
    font.setStyleHint(QFont::Monospace);
    // Never smaller than 6 pixels, so tiny frames still get a drawable font.
    font.setPixelSize(std::max(6, pixels));
    return font;
}

}  // namespace

QRgb stillColour(const SyntheticScene& scene, int ordinal)
{
    const QRgb base = scene.stillColour.value_or(kDefaultStill);
    // 0x55 is odd, so ten devices get ten different colours.
    const int by = (0x55 * ordinal) & 0xFF;
    return qRgb(shifted(qRed(base), by), shifted(qGreen(base), by), shifted(qBlue(base), by));
}

QRgb eventColour(QRgb still)
{
    return qRgb(shifted(qRed(still), 128), shifted(qGreen(still), 128), shifted(qBlue(still), 128));
}

QRgb withBrightness(QRgb colour, int brightness)
{
    // Brightness -100..100 maps to -255..255 added to each channel, clamped, e.g. 50 adds 127.
    const int by = brightness * 255 / 100;
    auto adjust = [by](int c) { return std::clamp(c + by, 0, 255); };
    return qRgb(adjust(qRed(colour)), adjust(qGreen(colour)), adjust(qBlue(colour)));
}

bool inEvent(const SyntheticScene& scene, qint64 ms)
{
    // A half-open interval: the frame at eventAtMs + eventForMs is already back to the still
    // colour.
    return ms >= scene.eventAtMs && ms < scene.eventAtMs + scene.eventForMs;
}

qint64 stepsTaken(const SyntheticScene& scene, qint64 ms)
{
    if (ms < scene.stepAtMs || scene.stepEveryMs <= 0)
        return 0;
    // With stepAtMs 1000 and stepEveryMs 500, 1000..1499 gives 1 and 1500 gives 2. A positive
    // stepCount caps the count, so the picture stops changing there.
    const qint64 steps = 1 + (ms - scene.stepAtMs) / scene.stepEveryMs;
    return scene.stepCount > 0 ? std::min<qint64>(steps, scene.stepCount) : steps;
}

QRgb steppedColour(QRgb still, QRgb by)
{
    // Saturates at 255, unlike shifted, which wraps.
    auto add = [](int a, int b) { return std::min(a + b, 255); };
    return qRgb(add(qRed(still), qRed(by)), add(qGreen(still), qGreen(by)), add(qBlue(still), qBlue(by)));
}

QImage SceneRenderer::render(const ScenePicture& picture, qint64 ms)
{
    const QRgb still = stillColour(picture.scene, picture.ordinal);
    switch (picture.scene.kind) {
    case SyntheticScene::Kind::Still:
        return filled(picture, still);
    case SyntheticScene::Kind::Event:
        return filled(picture, inEvent(picture.scene, ms) ? eventColour(still) : still);
    case SyntheticScene::Kind::Steps:
        // Each step toggles between the still and stepped colours. Once stepCount caps the count,
        // the last one stays.
        return filled(picture, stepsTaken(picture.scene, ms) % 2 != 0 ? steppedColour(still, picture.scene.stepBy) : still);
    case SyntheticScene::Kind::Bars:
        break;
    }
    return bars(picture, ms);
}

QImage SceneRenderer::filled(const ScenePicture& picture, QRgb colour)
{
    // Rebuilt only when the picture or the colour changes. Otherwise the same QImage is returned
    // and shares its pixels.
    if (plain_.isNull() || !(plainKey_ == picture) || plainColour_ != colour) {
        plain_ = QImage(picture.size, QImage::Format_RGB888);
        plain_.fill(withBrightness(colour, picture.brightness));
        plainKey_ = picture;
        plainColour_ = colour;
    }
    return plain_;
}

const QImage& SceneRenderer::barsBackground(const ScenePicture& picture)
{
    if (!background_.isNull() && backgroundKey_ == picture)
        return background_;
    static constexpr std::array<QRgb, 7> kBars{0xBFBFBF, 0xBFBF00, 0x00BFBF, 0x00BF00,
                                               0xBF00BF, 0xBF0000, 0x0000BF};
    const QSize size = picture.size;
    QImage image(size, QImage::Format_RGB888);
    QPainter p(&image);
    for (int i = 0; i < int(kBars.size()); ++i) {
        // Integer edges make each bar start where the last ended, e.g. width 640 gives edges 0,
        // 91, 182, 274, so no column is left unpainted.
        const int x0 = size.width() * i / int(kBars.size());
        const int x1 = size.width() * (i + 1) / int(kBars.size());
        p.fillRect(x0, 0, x1 - x0, size.height(), QColor(withBrightness(kBars[i], picture.brightness)));
    }
    p.fillRect(bandRect(size), QColor(withBrightness(kBand, picture.brightness)));
    const QFont font = pixelFont(size.height() / 20);
    const QString label = QString("%1  %2x%3").arg(picture.label).arg(size.width()).arg(size.height());
    // A dark backing keeps the label readable on the light bars.
    p.fillRect(QRect(QPoint(2, 2), QFontMetrics(font).boundingRect(label).size() + QSize(4, 2)),
               QColor(withBrightness(kBand, picture.brightness)));
    p.setPen(QColor(withBrightness(0xFFFFFF, picture.brightness)));
    p.setFont(font);
    p.drawText(QRect(4, 3, size.width() - 8, size.height() / 8), Qt::AlignLeft | Qt::AlignTop, label);
    p.end();
    background_ = image;
    backgroundKey_ = picture;
    return background_;
}

QImage SceneRenderer::bars(const ScenePicture& picture, qint64 ms)
{
    // copy() detaches, so drawing the square and clock leaves the cached background untouched.
    QImage frame = barsBackground(picture).copy();
    const QRect band = bandRect(picture.size);
    const QColor white(withBrightness(0xFFFFFF, picture.brightness));
    const int side = std::max(1, band.height() * 6 / 10);
    const qint64 phase = ms % kSweepPeriodMs;
    const qint64 half = kSweepPeriodMs / 2;
    const qint64 travel = std::max(0, trackWidth(picture.size) - side);
    // A triangle wave over 4 s. With 640x480 the side is 86, the travel 234, and phase 1000 gives
    // x = 1000*234/2000 = 117. Phase 3000 gives the same x on the way back.
    const qint64 x = (phase < half ? phase : kSweepPeriodMs - phase) * travel / half;
    QPainter p(&frame);
    p.fillRect(int(x), band.top() + (band.height() - side) / 2, side, side, white);
    p.end();
    const QRect clock(trackWidth(picture.size), band.top(), picture.size.width() - trackWidth(picture.size),
                      band.height());
    const QString text = clockText(ms);
    // The clock is drawn into the right half of the band, with the square's colour on the band's
    // colour.
    glyphs_.prepare(clock.size(), int(text.size()), white.rgb(), withBrightness(kBand, picture.brightness));
    glyphs_.draw(frame, clock, text);
    return frame;
}

}  // namespace platform::capdriver
