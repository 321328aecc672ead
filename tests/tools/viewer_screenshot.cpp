// Shows the viewer on a folder of test-pattern snapshots and saves the window as
// a PNG, for the documentation.
//   viewer_screenshot out.png
#include "MainWindowLinkFake.h"
#include "PromptsFake.h"
#include "ShellFake.h"
#include "platform/capdriver/SceneRenderer.h"
#include "platform/files/BmpFile.h"
#include "platform/lists/FileListBox.h"
#include "viewer/frmViewer.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// A few snapshots as the test-pattern device takes them, seconds apart.
void writeSnapshots(const QString& folder)
{
    platform::capdriver::SceneRenderer renderer;
    platform::capdriver::ScenePicture picture;
    picture.label = "Test pattern";
    for (int i = 0; i < 6; ++i) {
        // The time passed grows by 61,000 per snapshot, so i = 2 renders at 1000 × (32400 + 122) =
        // 32,522,000.
        const QImage frame = renderer.render(picture, 1000LL * (3600 * 9 + 61 * i));
        // Both fields are zero-padded to two digits, e.g. i = 3 gives "Cam0Pic26-12-10_09.03.21".
        const QString name = QStringLiteral("Cam0Pic26-12-10_09.%1.%2").arg(i, 2, 10, QChar('0')).arg(i * 7, 2, 10, QChar('0'));
        // Even-numbered snapshots are written as 24-bit BMP and odd ones as JPEG at quality 75, so
        // the folder holds both file types.
        if (i % 2 == 0)
            platform::writeBmp24(frame, folder + "/" + name + ".bmp", platform::FileWrite::Replace);
        else
            frame.save(folder + "/" + name + ".jpg", "JPG", 75);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tolvex");
    // QApplication is built before the argument check; a missing output path exits with status 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: viewer_screenshot out.png\n");
        return 2;
    }
    // Every configured folder lives inside this temporary directory, which is deleted when main
    // returns.
    QTemporaryDir program;
    SettingsModel s;
    s.AppPath = program.path();
    s.PicturePath = program.path() + "/CamSnapshots";
    s.AutoSavePath = program.path() + "/CamAutoPics";
    s.VideoPath = program.path() + "/CamVideos";
    s.MotionPicsPath = program.path() + "/CamMotionPics";
    s.MotionRecordingPath = program.path() + "/CamMotionRecordings";
    // Each configured folder is created before Form_Load, so none of the viewer's paths is
    // missing.
    for (const QString& folder : {s.PicturePath, s.AutoSavePath, s.VideoPath, s.MotionPicsPath, s.MotionRecordingPath})
        QDir().mkpath(folder);
    writeSnapshots(s.PicturePath);

    MainWindowLinkFake link;
    RecordingShell shell;
    PromptsFake prompts;
    ViewerSession session;
    frmViewer viewer(s, link, ViewerServices{shell, prompts, session});
    viewer.Form_Load();
    viewer.selectFolderButton(0);
    viewer.findChild<platform::FileListBox*>("File1")->setListIndex(2);
    viewer.show();

    const QString out = QString::fromLocal8Bit(argv[1]);
    int status = 1;
    // The 500 ms delay lets the shown window lay out before it is grabbed; status stays 1 unless
    // the PNG save succeeds.
    QTimer::singleShot(500, [&] {
        status = viewer.grab().save(out, "PNG") ? 0 : 1;
        viewer.close();
        app.quit();
    });
    app.exec();
    return status;
}
