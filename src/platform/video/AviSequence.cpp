/*
 * Records a capture sequence to an AVI file using two threads joined by a queue. takeFrames pulls
 * frames from the device callback, places them in time slots with FrameSchedule, and queues
 * frames, sound blocks and finally an End item. writeFrames pops the queue, encodes frames and
 * writes sound through the muxer until End or a failure, then finish() closes the file and
 * publishes the result. mutex_ guards the queue and the status shared by the threads and callers,
 * and queued_ wakes the writer. start() opens the file, encoder and sound from a probe frame
 * before either thread runs.
 */
#include "platform/video/AviSequence.h"

#include "platform/capdriver/CaptureTypes.h"
#include "platform/video/AviRepair.h"
#include "platform/video/FrameSchedule.h"
#include "platform/video/VideoLog.h"

#include "platform/video/VideoRecording.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <climits>

namespace platform::video {

using namespace std::chrono;
using capdriver::SequenceStatus;

namespace {

// A device that delivers nothing this long after the start has failed.
constexpr milliseconds kFirstFrameWait = capdriver::kFirstFrameWait;

qint64 slotCountFor(const capdriver::CaptureParms& p)
{
    // No limit gives -1. Otherwise the time limit is divided into frame periods, rounded up: 10 s
    // at 33333 µs gives 301 slots.
    if (!p.fLimitEnabled || p.wTimeLimit == 0)
        return -1;
    const qint64 period = std::max<qint64>(1, p.dwRequestMicroSecPerFrame);
    return (qint64(p.wTimeLimit) * 1000000 + period - 1) / period;
}

}  // namespace

AviSequence::~AviSequence()
{
    // stop() ends the taking thread, which queues End, so the join that follows waits for the
    // writer to close the file.
    stop();
    waitUntilWritten();
}

Result AviSequence::open(const QImage& first)
{
    const capdriver::CaptureParms& p = request_.parms;
    Result r = muxer_.open(request_.path);
    if (r)
        r = encoder_.open(request_.compression, first.size(), int(std::max<quint32>(1, p.dwRequestMicroSecPerFrame)));
    if (!r)
        return r;
    frameBase_ = encoder_.context().time_base;
    // The video stream is added before any audio stream, so it gets the first stream number.
    videoStream_ = muxer_.addVideo(encoder_.context());
    if (request_.audioSource != capdriver::AudioSource::None)
        audio_ = openAudioInput(request_.audioSource, request_.audioFormat);
    if (audio_)
        audioStream_ = muxer_.addAudio(request_.audioFormat);
    else if (p.fCaptureAudio != 0)
        qCInfo(lcVideo) << "recording to" << request_.path << "without sound: the sound input could not be opened";
    if (videoStream_ < 0)
        return Result::failure("cannot add the video stream");
    return muxer_.begin();
}

Result AviSequence::start(capdriver::SequenceRequest request)
{
    // Threads from an earlier sequence stay joinable until waitUntilWritten() joins them, and a
    // new start is refused until then.
    if (takeThread_.joinable() || writeThread_.joinable())
        return Result::failure("a sequence already runs");
    request_ = std::move(request);
    const qint64 periodUs = std::max<qint64>(1, request_.parms.dwRequestMicroSecPerFrame);
    // The probe waits up to kFirstFrameWait for a frame; a device with no frame callback or no
    // frame fails the start.
    const capdriver::DeviceFrame probe = request_.frames ? request_.frames(0, periodUs, kFirstFrameWait)
                                                         : capdriver::DeviceFrame{};
    Result r = probe.image.isNull() ? Result::failure("the device delivers no frames") : open(probe.image);
    if (!r) {
        qCWarning(lcVideo) << "recording to" << request_.path << "could not start:" << r.reason;
        setResult(r);
        return r;
    }
    // The file, the encoder and the sound are ready before the first slot: slot 0 is
    // the frame that is newest now, and sound that came in while they opened is
    // left out, so picture and sound begin together.
    capdriver::DeviceFrame first = probe;
    // Frames already waiting are taken with zero wait, keeping the newest as slot 0.
    for (capdriver::DeviceFrame f; !(f = request_.frames(first.sequence, periodUs, milliseconds(0))).image.isNull();)
        first = std::move(f);
    began_ = Clock::now();
    if (audio_)
        audio_->read(0);
    // The disk is first checked after one second's worth of slots: at 40000 µs per frame, slot 25.
    nextDiskCheck_ = std::max<qint64>(1, 1000000 / periodUs);
    // The queue holds about kQueueBytes of pictures, but never fewer than kMinQueuedFrames, so
    // larger pictures get fewer queued frames.
    queueCapacity_ = int(std::clamp<qint64>(kQueueBytes / std::max<qint64>(1, first.image.sizeInBytes()),
                                            kMinQueuedFrames, INT_MAX));
    {
        std::lock_guard lock(mutex_);
        status_.running = true;
        status_.hasAudio = audio_ != nullptr;
    }
    writeThread_ = std::thread([this] { writeFrames(); });
    takeThread_ = std::thread([this, first] { takeFrames(first); });
    return Result::success();
}

void AviSequence::stop()
{
    {
        std::lock_guard lock(mutex_);
        // stop() only ends the taking; the writer goes on with what is already queued until it
        // reaches End.
        stopping_ = true;
    }
    if (takeThread_.joinable())
        takeThread_.join();
}

void AviSequence::waitUntilWritten()
{
    if (takeThread_.joinable())
        takeThread_.join();
    if (writeThread_.joinable())
        writeThread_.join();
}

SequenceStatus AviSequence::status() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

void AviSequence::setResult(const Result& result)
{
    std::lock_guard lock(mutex_);
    status_.result = result;
}

bool AviSequence::indexFull(qint64 slot) const
{
    const quint32 limit = request_.parms.dwIndexSize;
    std::lock_guard lock(mutex_);
    // The frame's chunk and the empty ones before it each take an entry.
    return limit > 0 && slot + 1 + audioPackets_ > qint64(limit);
}

qint64 diskReserveFor(qint64 bytesWritten, qint64 elapsedUs)
{
    // Before any time has passed only the fixed reserve applies.
    if (elapsedUs <= 0)
        return kDiskReserveBytes;
    const double bytesPerSecond = double(bytesWritten) * 1e6 / double(elapsedUs);
    // The reserve is the larger of the fixed minimum and kDiskReserveSeconds of the observed rate:
    // 5,000,000 bytes in one second reserve 5,000,000 bytes per reserve second.
    return std::max<qint64>(kDiskReserveBytes, qint64(bytesPerSecond * kDiskReserveSeconds));
}

bool AviSequence::diskNearlyFull(qint64 slot)
{
    // The disk is asked once a second; the reserve holds several seconds of the
    // stream, so a fast stream (uncompressed pictures) stops while its index fits.
    const qint64 periodUs = std::max<qint64>(1, request_.parms.dwRequestMicroSecPerFrame);
    if (slot < nextDiskCheck_)
        return false;
    nextDiskCheck_ = slot + std::max<qint64>(1, 1000000 / periodUs);
    // Elapsed time is taken from the slot times the period rather than from the clock.
    return freeSpace_(request_.path) < diskReserveFor(bytesWritten_, slot * periodUs);
}

qint64 AviSequence::elapsedUs() const
{
    return duration_cast<microseconds>(Clock::now() - began_).count();
}

void AviSequence::countSkipped(qint64 skipped)
{
    std::lock_guard lock(mutex_);
    // Once writing has ended the count is frozen at what the file reflects.
    if (!writingEnded_)
        status_.framesSkipped = skipped;
}

void AviSequence::takeFrames(capdriver::DeviceFrame frame)
{
    const qint64 periodUs = std::max<qint64>(1, request_.parms.dwRequestMicroSecPerFrame);
    const qint64 lastSlot = slotCountFor(request_.parms);  // -1: no limit
    // Slot counts are clamped to the time limit when one is set.
    const auto limited = [&](qint64 n) { return lastSlot < 0 ? n : std::min(n, lastSlot); };
    FrameSchedule schedule(periodUs);
    QImage last;                // the last frame queued
    qint64 lastQueuedSlot = -1;
    qint64 refused = 0;         // frames the full queue refused
    Result outcome = Result::success();
    const auto nowUs = [] { return duration_cast<microseconds>(Clock::now().time_since_epoch()).count(); };
    bool ended = false;
    while (!ended) {
        const FrameSchedule::Step step = schedule.place(frame.sequence, frame.timestampUs);
        // Frames the schedule does not write, or that fall on or past the last slot, are not
        // queued.
        if (step.write && (lastSlot < 0 || step.slot < lastSlot)) {
            if (queueFrame(frame.image, step.slot, false)) {
                last = frame.image;
                lastQueuedSlot = step.slot;
                if (request_.written)
                    request_.written(frame.image);
            } else {
                // Frames refused by a full queue are counted as skipped.
                ++refused;
            }
        }
        countSkipped(schedule.skipped() + refused);
        // Sound is taken up to now but never past the end of the time limit.
        queueSound(std::min(elapsedUs(), limited(schedule.slotCount()) * periodUs));
        if (lastSlot >= 0 && schedule.slotCount() >= lastSlot)
            break;
        // The next frame. While none comes, the slots that pass show the last one
        // again, so that a stalled device still gives a file as long as the recording.
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_ || writingEnded_) {
                    ended = true;
                    break;
                }
            }
            // Waits up to kFramePoll for a frame newer than the current one.
            capdriver::DeviceFrame next = request_.frames(frame.sequence, periodUs, kFramePoll);
            if (next.failed) {
                outcome = Result::failure("the device stopped delivering frames", capdriver::kDeviceFailed);
                ended = true;
                break;
            }
            if (!next.image.isNull()) {
                frame = std::move(next);
                break;
            }
            // The schedule advances over the slots that passed without a frame, so the time limit
            // can end the recording even while the device is silent.
            schedule.fillUntil(nowUs());
            if (lastSlot >= 0 && schedule.slotCount() >= lastSlot) {
                ended = true;
                break;
            }
        }
    }
    // The file lasts until the stop: slots that passed since the last frame show it
    // again, and the last slot holds a picture so that picture and sound are equally
    // long (a last frame the full queue refused goes in all the same).
    if (outcome)
        schedule.fillUntil(nowUs());
    const qint64 slotsSoFar = limited(schedule.slotCount());
    if (slotsSoFar - 1 > lastQueuedSlot && !last.isNull())
        queueFrame(last, slotsSoFar - 1, true, true);
    countSkipped(schedule.skipped() + refused);
    // The last sound read reaches the file's length in slots.
    queueSound(slotsSoFar * periodUs);
    queueEnd(outcome);
}

bool AviSequence::queueFrame(const QImage& frame, qint64 slot, bool always, bool repeat)
{
    Item item;
    item.kind = Item::Kind::Frame;
    item.frame = frame;
    item.slot = slot;
    item.repeat = repeat;
    return push(std::move(item), always);
}

void AviSequence::queueSound(qint64 elapsedUs)
{
    // Without a sound input only frames are queued.
    if (!audio_)
        return;
    Item item;
    item.kind = Item::Kind::Sound;
    item.sound = audio_->read(elapsedUs);
    // Less than one block of sound is not queued.
    if (item.sound.size() >= std::max<int>(1, request_.audioFormat.blockAlign))
        push(std::move(item), false);
}

void AviSequence::queueEnd(Result outcome)
{
    Item item;
    item.kind = Item::Kind::End;
    item.outcome = std::move(outcome);
    push(std::move(item), false);
}

bool AviSequence::push(Item item, bool always)
{
    {
        std::lock_guard lock(mutex_);
        if (writingEnded_)
            return false;
        if (item.kind == Item::Kind::Frame) {
            // Only frames are held to the capacity, and `always` lets the final frame through;
            // sound and End are never refused for space.
            if (queuedFrames_ >= queueCapacity_ && !always)
                return false;
            ++queuedFrames_;
        }
        queue_.push_back(std::move(item));
    }
    queued_.notify_one();
    return true;
}

void AviSequence::writeFrames()
{
    Result outcome = Result::success();
    for (;;) {
        Item item;
        {
            std::unique_lock lock(mutex_);
            // The writer sleeps until an item arrives; takeFrames always ends with End unless
            // writing has already ended.
            queued_.wait(lock, [this] { return !queue_.empty(); });
            item = std::move(queue_.front());
            queue_.pop_front();
            if (item.kind == Item::Kind::Frame)
                --queuedFrames_;
        }
        if (item.kind == Item::Kind::End) {
            outcome = item.outcome;
            break;
        }
        if (item.kind == Item::Kind::Sound) {
            outcome = writeSound(item.sound);
            if (!outcome)
                break;
            continue;
        }
        // Both limits are checked before encoding, so a slot that would overflow the index or the
        // disk reserve is never written.
        if (indexFull(item.slot)) {
            outcome = Result::failure("the index is full", capdriver::kIndexFull);
            break;
        }
        if (diskNearlyFull(item.slot)) {
            outcome = Result::failure("the disk is nearly full", capdriver::kWriteFailed);
            break;
        }
        outcome = fillSlot(item.frame, item.slot, item.repeat);
        if (!outcome)
            break;
    }
    {
        std::lock_guard lock(mutex_);
        // writingEnded_ makes takeFrames stop and makes push() refuse anything more; items still
        // queued are dropped.
        writingEnded_ = true;
        queue_.clear();
        queuedFrames_ = 0;
    }
    finish(outcome);
}

Result AviSequence::fillSlot(const QImage& frame, qint64 slot, bool repeat)
{
    Result r = encoder_.encode(frame, slot, [this](AVPacket* packet) {
        // Encoded video bytes feed the disk reserve estimate.
        bytesWritten_ += packet->size;
        return muxer_.write(packet, videoStream_, frameBase_);
    });
    if (!r)
        return r;
    // Slots between two frames are empty chunks: they show the frame before.
    std::lock_guard lock(mutex_);
    if (!repeat)
        ++status_.framesWritten;
    // Slots below this one that got no frame are repeats: reaching slot 99 with 90 frames written
    // gives 10 repeats.
    slotsInFile_ = slot + 1;
    status_.framesRepeated = slotsInFile_ - status_.framesWritten;
    return r;
}

Result AviSequence::writeSound(const QByteArray& bytes)
{
    const int align = std::max<int>(1, request_.audioFormat.blockAlign);
    ffmpeg::Packet packet(ffmpeg::fn().av_packet_alloc());
    if (!packet || ffmpeg::fn().av_new_packet(packet.get(), int(bytes.size())) < 0)
        return Result::failure("out of memory");
    memcpy(packet->data, bytes.constData(), size_t(bytes.size()));
    const qint64 samples = bytes.size() / align;
    // Timestamps count samples: 17640 bytes at block alignment 4 make a packet of 4410 samples.
    packet->pts = packet->dts = audioSamples_;
    packet->duration = samples;
    audioSamples_ += samples;
    // Each sound packet takes one index entry, which indexFull counts.
    ++audioPackets_;
    bytesWritten_ += bytes.size();
    {
        std::lock_guard lock(mutex_);
        status_.audioBytes += bytes.size();
    }
    return muxer_.write(packet.get(), audioStream_, AVRational{1, int(request_.audioFormat.samplesPerSec)});
}

void AviSequence::finish(Result outcome)
{
    // Packets the encoder still holds are written before the trailer. The first error wins: the
    // queue's outcome, then the flush, then the close.
    Result flushed = encoder_.flush([this](AVPacket* packet) { return muxer_.write(packet, videoStream_, frameBase_); });
    Result closed = muxer_.finish();
    if (outcome && !flushed)
        outcome = flushed;
    if (outcome && !closed)
        outcome = closed;
    // A failure without its own code is reported as a write failure.
    if (!outcome && outcome.code == 0)
        outcome.code = capdriver::kWriteFailed;
    // A write that failed (a full disk) left the file without its index and sizes:
    // it is closed here so that it plays, or removed when no frame reached it.
    if (!closed) {
        const AviCloseResult repaired = closeBrokenAvi(request_.path);
        if (repaired.removed)
            outcome = Result::failure(QStringLiteral("the disk is full (%1): %2").arg(outcome.reason, repaired.result.reason),
                                      capdriver::kWriteFailed);
        std::lock_guard lock(mutex_);
        if (repaired.result)
            status_.framesWritten = std::min(status_.framesWritten, repaired.videoFrames);
        else if (repaired.removed)
            status_.framesWritten = 0;
    }
    std::lock_guard lock(mutex_);
    const qint64 total = slotsInFile_;
    // The threshold is a percentage of slots: 40 repeats in 300 slots at 10% gives 4000 > 3000, so
    // too many were dropped.
    status_.tooManyDropped = total > 0 && status_.framesRepeated * 100 > qint64(request_.parms.wPercentDropForError) * total;
    status_.result = outcome;
    if (!outcome)
        qCWarning(lcVideo) << "recording to" << request_.path << "ended early:" << outcome.reason;
    if (status_.framesRepeated > 0 || status_.framesSkipped > 0)
        qCInfo(lcVideo) << "recording to" << request_.path << "repeated" << status_.framesRepeated << "of" << total
                        << "frames and skipped" << status_.framesSkipped << "device frames";
    // running turns false only after the result and counts are in place.
    status_.running = false;
}

std::unique_ptr<capdriver::CaptureSequencer> AviSequencerFactory::make()
{
    return std::make_unique<AviSequence>(freeSpace_);
}

QList<capdriver::WaveFormat> AviSequencerFactory::acceptedFormats(capdriver::AudioSource source)
{
    return acceptedAudioFormats(source);
}

}  // namespace platform::video

namespace platform::video {

std::shared_ptr<capdriver::SequencerFactory> makeAviSequencerFactory(FreeSpace freeSpace)
{
    if (!freeSpace)
        freeSpace = [](const QString& path) { return QStorageInfo(QFileInfo(path).absolutePath()).bytesAvailable(); };
    return std::make_shared<AviSequencerFactory>(std::move(freeSpace));
}

}  // namespace platform::video
