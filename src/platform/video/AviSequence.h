#pragma once

#include "platform/capdriver/CaptureSequence.h"
#include "platform/video/AudioInput.h"
#include "platform/video/AviMuxer.h"
#include "platform/video/VideoEncoder.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::video {

// One capture sequence into an AVI file. The sequence's own thread takes each frame
// the device delivers, in the device's order, and places it by its capture time
// (FrameSchedule): slot k of the file begins k periods after the first frame. A
// device that keeps the recording's rate has each of its frames written once; a
// slower one (or a stall, or frames lost on the way) leaves slots that show the
// frame before again (empty chunks, which players show so), a faster one has
// frames left out. A second thread encodes and writes what is queued, so a slow
// disk or encoder delays the writing, never the taking; a frame that finds the
// queue full is left out. Either way the file lasts as long as the recording did.
// stop() ends the taking at once (the device may then be closed); the file is
// completed on the writing thread, and the status says running until it is.
class AviSequence final : public capdriver::CaptureSequencer {
public:
    // How long the taking thread waits for a frame before it looks at the clock.
    static constexpr std::chrono::milliseconds kFramePoll{50};
    // The frames waiting to be written hold at most this many bytes (and at least
    // kMinQueuedFrames frames).
    static constexpr qint64 kQueueBytes = qint64(96) * 1024 * 1024;
    static constexpr int kMinQueuedFrames = 3;

    explicit AviSequence(FreeSpace freeSpace) : freeSpace_(std::move(freeSpace)) {}
    ~AviSequence() override;
    Result start(capdriver::SequenceRequest request) override;
    void stop() override;
    void waitUntilWritten() override;
    capdriver::SequenceStatus status() const override;

private:
    using Clock = std::chrono::steady_clock;

    // What the clock thread hands the writing thread, in the file's order.
    struct Item {
        enum class Kind { Frame, Sound, End };
        Kind kind = Kind::End;
        QImage frame;
        qint64 slot = 0;
        bool repeat = false;  // a frame already written, again in the last slot
        QByteArray sound;
        Result outcome;  // of the sequence, on its End
    };

    Result open(const QImage& first);
    // The taking thread: places each frame the device delivers.
    void takeFrames(capdriver::DeviceFrame first);
    // Queues the frame of a slot; false when the writing ended, or when the queue
    // is full unless `always`.
    bool queueFrame(const QImage& frame, qint64 slot, bool always, bool repeat = false);
    void queueSound(qint64 elapsedUs);
    void queueEnd(Result outcome);
    // Puts an item on the writing thread's queue: false once writing has ended, and
    // for a frame that finds the queue full unless `always`.
    bool push(Item item, bool always);
    // The device's frames left out so far, into the status.
    void countSkipped(qint64 skipped);
    qint64 elapsedUs() const;
    // The writing thread: encodes and writes the queue until its End.
    void writeFrames();
    Result fillSlot(const QImage& frame, qint64 slot, bool repeat);
    Result writeSound(const QByteArray& bytes);
    bool indexFull(qint64 slot) const;
    bool diskNearlyFull(qint64 slot);
    void finish(Result outcome);
    void setResult(const Result& result);

    FreeSpace freeSpace_;
    capdriver::SequenceRequest request_;
    AviMuxer muxer_;
    VideoEncoder encoder_;
    std::unique_ptr<AudioInput> audio_;
    int videoStream_ = -1;
    int audioStream_ = -1;
    AVRational frameBase_{1, 25};
    qint64 audioSamples_ = 0;
    qint64 audioPackets_ = 0;
    qint64 bytesWritten_ = 0;  // of both streams, for the disk reserve
    Clock::time_point began_;
    int queueCapacity_ = kMinQueuedFrames;  // frames
    qint64 nextDiskCheck_ = 0;              // the slot at which the disk is asked next
    qint64 slotsInFile_ = 0;                // video chunks written, empty ones included

    mutable std::mutex mutex_;
    std::condition_variable queued_;  // the writing thread: an item came
    std::deque<Item> queue_;
    int queuedFrames_ = 0;
    bool stopping_ = false;
    bool writingEnded_ = false;
    capdriver::SequenceStatus status_;
    std::thread takeThread_;
    std::thread writeThread_;
};

// The factory the capture layer is given: AVI sequences and the sound formats.
class AviSequencerFactory final : public capdriver::SequencerFactory {
public:
    explicit AviSequencerFactory(FreeSpace freeSpace) : freeSpace_(std::move(freeSpace)) {}
    std::unique_ptr<capdriver::CaptureSequencer> make() override;
    QList<capdriver::WaveFormat> acceptedFormats(capdriver::AudioSource source) override;

private:
    FreeSpace freeSpace_;
};

}  // namespace platform::video
