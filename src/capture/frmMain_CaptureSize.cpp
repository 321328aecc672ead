// Capture sizes of the main window: the size check with its per-device cache, the
// size command with its chooser, and the caption of the size button.
#include "capture/frmMain.h"

#include "buttons/StyledButton.h"
#include "capture/CaptureLog.h"
#include "capture/CaptureSizes.h"
#include "capture/frmCamRes.h"
#include "platform/capdriver/CaptureSystem.h"
#include "platform/capdriver/DriverNames.h"
#include "platform/files/SmallFile.h"
#include "settings/MainLook.h"
#include "settings/Prompts.h"

#include <QComboBox>

using platform::capdriver::BitmapFormat;

namespace {

QString videoSizeCaption(QSize size)
{
    return QStringLiteral("&Video Size %1x%2").arg(size.width()).arg(size.height());
}

}  // namespace

// Falls back to Image1's size while Image4 has no picture yet, so the caption and the measurements
// still get a size before the first frame arrives.
QSize frmMain::shownFrameSize() const
{
    // The picture on show is the frame as the device delivered it.
    const QImage& shown = Image4->image();
    return shown.isNull() ? Image1->size() : shown.size();
}

// Fills s_.ResolutionList and ResolutionCount for the current device. The plan decides whether to
// skip, whether to read the cache and whether a probe may write it. Only a cache hit that still
// matches what the device reports spares the probe.
void frmMain::CheckWebRes()
{
    const SizeCheckPlan plan = planSizeCheck(s_.HowToCheckDriver, ResolutionsChecked);
    // Skipping reports no sizes, so cmdVideoSize_Click falls back to the driver's own format
    // dialog.
    if (plan.skip) {
        ResolutionCount = 0;
        ResolutionsChecked = true;
        return;
    }
    const QString deviceName = platform::capdriver::GetCapDriverName(capture_, capwnd_);
    setCursor(Qt::WaitCursor);
    // The sizes the device itself reports: the list offers these and no others.
    QList<QSize> reported;
    // Read before the cache because the cached record is checked against this list.
    capture_.capGetFrameSizes(capwnd_, reported);
    if (plan.readCache)
        readSizeCache(deviceName, reported);
    unsetCursor();
    // readSizeCache sets ResolutionsChecked only on a current hit. A missing file, an unknown
    // device or stale sizes all fall through to the probe.
    if (!ResolutionsChecked)
        probeCaptureSizes(deviceName, reported, plan.writeCache);
}

// Starts from an empty list so a failed read never leaves the sizes of the previously checked
// device behind.
void frmMain::readSizeCache(const QString& deviceName, const QList<QSize>& reported)
{
    // Another device's sizes never stay in the list.
    s_.ResolutionList = ResolutionArray{};
    const platform::SmallFileRead cache = platform::readSmallFile(s_.AppPath + kDevicesDatabaseFile);
    if (!cache.result.ok) {
        // Not cached: the probe runs and makes the file.
        if (!cache.missing)
            qCWarning(lcCapture).noquote() << "capture-size cache not read:" << cache.result.reason;
        return;
    }
    const std::optional<CachedSizes> found = findCachedSizes(cache.bytes, deviceName);
    if (!found)
        return;
    if (!cachedSizesCurrent(*found, reported)) {
        qCInfo(lcCapture).noquote() << "the cached sizes of" << deviceName
                                    << "are not the ones it reports; it is asked again";
        return;
    }
    // Copies no more entries than the list can hold, however many fields the record claims.
    for (int k = 0; k < found->fieldCount && k < int(s_.ResolutionList.size()); ++k)
        s_.ResolutionList[k] = found->entries[k];
    ResolutionCount = int16_t(found->fieldCount);
    ResolutionsChecked = true;
}

// Builds the list from the sizes the device reported and, when allowed, appends it to the cache
// file so the next check can read it instead.
void frmMain::probeCaptureSizes(const QString& deviceName, const QList<QSize>& reported, bool writeCache)
{
    setCursor(Qt::WaitCursor);
    ShowMessage("First time Initialising...");
    yield();
    s_.MessageHold = -1;
    s_.ResolutionList = resolutionsOf(reported);
    // Counts the sizes actually placed in the list. This count becomes ResolutionCount and decides
    // whether a cache record is worth writing.
    const int listed = int(sizesOf(s_.ResolutionList).size());
    // A nameless device could never be found again; the writer logs its own failures.
    if (writeCache && listed > 0 && !deviceName.isEmpty())
        appendCacheRecord(s_.AppPath + kDevicesDatabaseFile, deviceName, s_.ResolutionList);
    yield();
    s_.MessageHold = 0;
    ResolutionCount = int16_t(listed);
    ResolutionsChecked = true;
    unsetCursor();
}

void frmMain::setVideoSizeCaption(const QString& caption)
{
    // The caption keeps 4 pixels free on each side.
    constexpr int kCaptionMargins = 8;
    if (caption == cmdVideoSize->Caption())
        return;  // the caption timer writes the same text every second
    // Shrinks the base font until the caption fits. With the button's designed width of 88 the
    // text gets 80 pixels.
    const QFont font = captionFontToFit(videoSizeFont_, caption, cmdVideoSize->width() - kCaptionMargins);
    if (cmdVideoSize->Font() != font)
        cmdVideoSize->setFont(font);
    cmdVideoSize->setCaption(caption);
}

void frmMain::tmrCheckSize_Timer()
{
    setVideoSizeCaption(videoSizeCaption(shownFrameSize()));
}

void frmMain::cmdVideoSize_Click()
{
    if (capwnd_ == 0)
        return;
    // Always-on-top is dropped while the dialogs are up so they can show above this window, and it
    // is put back at the end.
    if (s_.StayOnTop != 0)
        SetAlwaysOnTop(false);
    CheckWebRes();
    // With no listed sizes the driver's own format dialog is shown instead of the chooser.
    if (ResolutionCount != 0)
        chooseCaptureSize();
    else
        capture_.capDlgVideoFormat(capwnd_);
    yield();
    unsetCursor();
    // Runs one pump tick by hand so the new format's frame is on show before it is measured.
    tmrMain_Timer();
    yield();
    Image4->update();
    // The measured frame, not the chosen entry, becomes CaptureWidth and CaptureHeight, which
    // fitWindowToCapture reads.
    const QSize measured = shownFrameSize();
    CaptureWidth = measured.width();
    CaptureHeight = measured.height();
    setVideoSizeCaption(videoSizeCaption(measured));
    // The window is refitted only while Fit/Stretch is unchecked.
    if (!Check1->Value())
        fitWindowToCapture();
    yield();
    if (s_.StayOnTop != 0)
        SetAlwaysOnTop(true);
}

void frmMain::chooseCaptureSize()
{
    frmCamRes chooser(s_, this);
    chooser.Form_Load();
    yield();
    const int preselected = preselectedItem(resolutionItems(s_.ResolutionList), shownFrameSize());
    if (preselected >= 0)
        chooser.preselectItem(preselected);
    // Cleared before the chooser opens, so an empty value afterwards means it closed without a
    // choice.
    s_.SelectedResolution.clear();
    chooser.exec();
    yield();
    setCursor(Qt::WaitCursor);
    if (!s_.SelectedResolution.isEmpty())
        applyChosenSize();
}

void frmMain::applyChosenSize()
{
    setVideoSizeCaption("&Video Size " + s_.SelectedResolution);
    const int index = s_.ResolutionIndex;
    // An index outside the list yields an empty entry rather than reading past it.
    const QString entry = index >= 0 && index < int(s_.ResolutionList.size()) ? s_.ResolutionList[index] : QString();
    const ChosenFormat chosen = chosenFormat(entry, s_.SelectedColorDepth);
    s_.SelectedColorDepth = chosen.colorDepth;
    const BitmapFormat format{chosen.size.width(), chosen.size.height(), chosen.bitCount, 0};
    // On refusal the preview is not restarted; the user sees the refused format's title and text.
    if (!capture_.capSetVideoFormat(capwnd_, format)) {
        qCWarning(lcCapture).noquote() << "the capture device refused" << refusedFormatTitle(chosen).section(": ", 1);
        unsetCursor();
        prompts().message(this, kRefusedFormatText, refusedFormatTitle(chosen), BoxIcon::Exclamation);
        return;
    }
    // Restarts the preview so capture runs in the newly set format.
    cmdStart_Click();
}

void frmMain::fitWindowToCapture()
{
    const WindowFit fit = ::fitWindowToCapture({CaptureWidth, CaptureHeight}, {VideoWidth, VideoHeight},
                                               Picture2->width(), Picture3->height(), AllowanceX, AllowanceY);
    if (fit.grow) {
        Image4->resize(CaptureWidth, CaptureHeight);
        fitWindowAround({CaptureWidth, CaptureHeight});
    } else {
        // Shown at its own size again, also after a larger picture was scaled to fit.
        Image4->setStretch(false);
        Image4->resize(VideoWidth, VideoHeight);
        resizeOuter(MinWidth, MinHeight);
    }
}
