/*
 * Builds what the viewers are given: the per-copy hand-off file, how an outside viewer is started,
 * a snapshot caption, and which folder kind the built-in viewer opens on.
 */
#include "capture/ViewerHandOff.h"

#include "core/SaveModes.h"
#include "core/ScratchFiles.h"
#include "core/ViewerFolderCodes.h"
#include "settings/Module1Files.h"

QString handOffFile(const QString& appPath, int copyNumber)
{
    return scratchFileIn(appPath, kHandOffFileName, copyNumber);
}

OutsideViewerStart outsideViewerStart(SettingsModel& s)
{
    // SplitPath is handed the settings, and its SplitFolder and SplitFileName are read back
    // afterwards.
    SplitPath(s, s.PictureViewer);
    // A bare program name has no folder of its own; it is found on the search path.
    const QString folder = s.SplitFileName.isEmpty() ? QString() : s.SplitFolder;
    return {s.PictureViewer, folder, {handOffFile(s.AppPath, s.CopyNumber)}};
}

QString snapshotCaption(int32_t snapshotNumber, int16_t saveBitmapType)
{
    return QStringLiteral("Snapshot") + QString::number(snapshotNumber)
        + (saveBitmapType != kSaveAsJpeg ? QStringLiteral(".bmp") : QStringLiteral(".jpg"));
}

int16_t viewerFolderFor(int selectedSaveOption, int16_t currentFolderIndex)
{
    // Any save option other than the three automatic modes keeps the current folder index.
    switch (selectedSaveOption) {
    case kModeAutoSave: return kFolderAutoSave;
    case kModeMotionSave: return kFolderMotionSave;
    case kModeMotionRecord: return kFolderMotionRecording;
    default: return currentFolderIndex;
    }
}
