#include "settings/MainLook.h"

#include "core/SettingsModel.h"
#include "platform/gdi/TextBlock.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0;
// Shorter than this the registry value cannot name a program.
constexpr int kShortestOpenCommand = 5;

}  // namespace

MainButtonLook mainButtonLook(int buttonColor, const std::array<int32_t, 11>& buttonColors, int32_t background)
{
    MainButtonLook look;
    look.background = background < 0 ? kSystemButtonFace : background;
    look.captionColour = buttonColor == kButtonColorDark ? kWhite : kBlack;
    if (buttonColor >= 0 && buttonColor < static_cast<int>(buttonColors.size()))
        look.gradient = buttonColors[buttonColor];
    if (buttonColor == kButtonColorDark)
        look.face = kDarkButtonFace;
    return look;
}

QString irfanViewPathFrom(const QString& openCommand)
{
    if (openCommand.trimmed().size() < kShortestOpenCommand)
        return {};
    QString path = openCommand;
    path.remove('"').remove("%1").remove("%2");
    path = path.trimmed();
    return path.endsWith(".exe", Qt::CaseSensitive) ? path : QString();
}

OptionsMenuState optionsMenuState(bool startEnabled, bool fullScreen)
{
    if (startEnabled)
        return {"Start Feed", false, !fullScreen};
    return {"Restart Feed", true, !fullScreen};
}

QString miniModeCaption(bool buttonsShown)
{
    return buttonsShown ? "Hide Buttons" : "Show Buttons";
}

QFont captionFontToFit(const QFont& designFont, const QString& caption, int width)
{
    QString text = caption;
    text.remove('&');
    // A caption fits when the button's own text layout keeps it on one line within
    // the width: its shaping, not a plain font measure, decides where a line breaks.
    gdi::TextBlock block;
    const auto fits = [&](const QFont& f) {
        block.setText(caption, f);
        constexpr int kTall = 1000;
        const QSize oneLine = block.measure(std::numeric_limits<int>::max() / 4, kTall, false);
        return oneLine.width() <= width && block.measure(width, kTall, true).height() <= oneLine.height();
    };
    QFont font = designFont;
    if (font.pointSizeF() <= 0 || fits(font))
        return font;
    // First a narrower face of the family, where it has one, at the same size.
    font.setStretch(QFont::Condensed);
    if (fits(font))
        return font;
    // Text widths scale about with the point size: start from that guess, in
    // quarter points, and step down while the caption still does not fit.
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    constexpr double kStep = 0.25;
    double points = std::floor(font.pointSizeF() * width / std::max(advance, 1.0) / kStep) * kStep;
    points = std::clamp(points, kSmallestCaptionPoints, font.pointSizeF());
    font.setPointSizeF(points);
    while (!fits(font) && points - kStep >= kSmallestCaptionPoints) {
        points -= kStep;
        font.setPointSizeF(points);
    }
    return font;
}
