#include "FtpTestServer.h"
#include "platform/print/CupsJob.h"
#include "platform/print/Printer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The print server the library asks, for this test's process.
void usePrintServer(const QString& hostAndPort)
{
    qputenv("CUPS_SERVER", hostAndPort.toUtf8());
}

Result printOnePage()
{
    const std::unique_ptr<Printer> printer = makeDefaultPrinter();
    EXPECT_TRUE(printer->setOrientation(DeviceMode::kPortrait));
    EXPECT_TRUE(printer->setPaperSize(DeviceMode::kPaperA4));
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::red);
    EXPECT_TRUE(printer->drawPicture(picture, QSizeF(480, 360)));
    return printer->endDoc();
}

}  // namespace

// A print server that accepts and never answers: the job ends with the printer's
// error at the answer limit, and the calling thread handles its events meanwhile
// (a window keeps painting).
TEST(PrintServer, ASilentServerEndsTheJobAtItsLimitWhileEventsRun)
{
    FtpTestServer silent(FtpTestServer::Kind::Silent);
    ASSERT_TRUE(silent.running()) << silent.error().toStdString();
    usePrintServer(silent.host());
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(50);
    QElapsedTimer clock;
    clock.start();
    const Result result = printOnePage();
    const qint64 took = clock.elapsed();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.code, PrintError::kNoPrinter);
    EXPECT_GE(took, kPrintServerAnswerLimit.count() - 100);
    EXPECT_LT(took, kPrintServerAnswerLimit.count() + 3000) << "the job outlived its limit";
    EXPECT_GE(ticks, int(took / 50 / 2)) << "events did not run during the job";
    EXPECT_EQ(probePrintServer(), PrintServerState::Silent);
}

// The program ends (a signal) while the job waits for a silent server: the job
// stops at once.
TEST(PrintServer, TheProgramsEndStopsAJobAtOnce)
{
    FtpTestServer silent(FtpTestServer::Kind::Silent);
    ASSERT_TRUE(silent.running()) << silent.error().toStdString();
    usePrintServer(silent.host());
    QTimer::singleShot(300, [] { QCoreApplication::exit(0); });
    QElapsedTimer clock;
    clock.start();
    const Result result = printOnePage();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.code, PrintError::kNoPrinter);
    EXPECT_LT(clock.elapsed(), 1500) << "the end of the program waited for the print server";
}

// Nothing listens where the print server should be: the job fails at once, and
// the printer chooser may open (it finds no printer just as fast).
TEST(PrintServer, NoServerFailsAtOnce)
{
    const ClosedLoopbackPort closed;
    usePrintServer(QStringLiteral("127.0.0.1:%1").arg(closed.port()));
    QElapsedTimer clock;
    clock.start();
    const Result result = printOnePage();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.code, PrintError::kNoPrinter);
    EXPECT_EQ(probePrintServer(), PrintServerState::Absent);
    EXPECT_LT(clock.elapsed(), 2000);
}
