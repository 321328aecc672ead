/*
 * Emulates V4L2 capture devices inside the process: emulatedOpen, emulatedIoctl, emulatedMmap,
 * emulatedClose and emulatedReadWrite answer calls for configured node paths and their
 * descriptors, and return false for anything else so the caller can pass it on. Nodes come from
 * the emulator environment text, which is parsed again whenever it changes. Each open returns one
 * end of a socket pair, whose other end is written to signal a finished frame or an unplug, so
 * poll works on it. One detached thread renders pattern frames into memfd buffers at each node's
 * rate, applies the configured faults and writes a stats file per node. All state is guarded by
 * one mutex, and the frame thread and blocking DQBUF wait on one condition variable.
 */
#include "Emulator.h"

#include "EmulatorConfig.h"
#include "Pattern.h"

#include <turbojpeg.h>

#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace uvcemu {

namespace {

using Clock = std::chrono::steady_clock;

// A TurboJPEG compressor, destroyed with its owner.
struct Compressor {
    // The rgb and scratch vectors are working buffers handed to encodePatternJpeg; renderFrame
    // copies the encoded frame out of scratch.
    tjhandle handle = tjInitCompress();
    std::vector<unsigned char> scratch;
    std::vector<uint8_t> rgb;
    ~Compressor() { tjDestroy(handle); }
};

// One allocation of stream buffers: a memory file the program maps, also mapped here
// for writing frames; it lives while a buffer of it is being filled.
struct BufferMemory {
    // Shared by the node and by any frame being rendered, and watched weakly by the mappings, so
    // the pages outlive a freeBuffers that happens while a frame is rendered outside the lock.
    int memfd = -1;
    uint8_t* base = nullptr;
    std::size_t total = 0;
    ~BufferMemory()
    {
        if (base)
            munmap(base, total);
        if (memfd >= 0)
            close(memfd);
    }
};

// A buffer goes from Dequeued to Queued on QBUF, to Filling when the frame thread takes it, to
// Done when rendered, and back to Dequeued on DQBUF; STREAMOFF returns all buffers to Dequeued.
enum class BufState { Dequeued, Queued, Filling, Done };

struct Buffer {
    BufState state = BufState::Dequeued;
    int mappings = 0;  // the program's mappings of it: a driver reports it mapped while any last
    uint32_t bytesused = 0;
    uint32_t flags = 0;
    uint32_t sequence = 0;
    timeval timestamp{};
};

struct Control {
    uint32_t id;
    const char* name;
    uint32_t type;
    int32_t minimum, maximum, step, defaultValue;
};

// Ranges are enforced by S_CTRL and defaults loaded by resetFormat; queryControl searches by id,
// so the order here does not matter.
const Control kControls[] = {
    {V4L2_CID_BRIGHTNESS, "Brightness", V4L2_CTRL_TYPE_INTEGER, -64, 64, 1, 0},
    {V4L2_CID_CONTRAST, "Contrast", V4L2_CTRL_TYPE_INTEGER, 0, 64, 1, 32},
    {V4L2_CID_SATURATION, "Saturation", V4L2_CTRL_TYPE_INTEGER, 0, 128, 1, 64},
    {V4L2_CID_HUE, "Hue", V4L2_CTRL_TYPE_INTEGER, -40, 40, 1, 0},
    {V4L2_CID_GAIN, "Gain", V4L2_CTRL_TYPE_INTEGER, 0, 100, 1, 0},
    {V4L2_CID_POWER_LINE_FREQUENCY, "Power Line Frequency", V4L2_CTRL_TYPE_MENU, 0, 2, 1, 1},
};
constexpr std::size_t kControlCount = sizeof kControls / sizeof kControls[0];
// Indexed by the power-line control's value 0 to 2; QUERYMENU rejects any other index.
const char* const kPowerLineMenu[] = {"Disabled", "50 Hz", "60 Hz"};

// One emulated device node, kept in State::nodes for the life of the process; applyConfig replaces
// its config only while no live file has it open.
struct Node {
    NodeConfig config;
    // Cleared for nodes that the latest config no longer lists; such nodes stay in the map but
    // cannot be opened.
    bool configured = true;
    bool unplugged = false;  // by the unplug fault, until the replug
    bool unplugDone = false;  // the unplug fault strikes once
    // When a fault-unplugged node returns; time_point::max means it stays unplugged.
    Clock::time_point replugAt{};
    std::size_t formatIndex = 0;
    FrameSize size{};
    std::size_t fpsIndex = 0;
    // The descriptor that allocated the buffers; only it may queue, dequeue and start or stop
    // streaming.
    int ownerFd = -1;
    std::shared_ptr<BufferMemory> memory;
    std::size_t bufferSize = 0;
    std::vector<Buffer> buffers;
    // Buffer indices waiting to be filled, in QBUF order, and filled ones waiting for DQBUF, in
    // completion order.
    std::deque<uint32_t> queued, done;
    bool streaming = false;
    // Raised when buffers are freed or streaming stops, so a frame rendered outside the lock can
    // see that its buffer is no longer valid and drop its result.
    uint64_t generation = 0;
    Clock::time_point nextFrame{};
    uint64_t frameCounter = 0;
    // Totals reported in the stats file; dropped counts frame slots with no queued buffer.
    uint64_t delivered = 0, dropped = 0, flagged = 0, corrupted = 0, streamOns = 0;
    int32_t controls[kControlCount]{};
    // Frame-thread CPU time spent rendering this node's frames.
    uint64_t cpuNs = 0;
    // The newest delivered frame's counter and capture time (microseconds, CLOCK_MONOTONIC).
    uint64_t newestCounter = 0, newestUs = 0;
    bool statsDirty = true;
    Clock::time_point statsWritten{};
    // When the node file's presence was last checked; checks run at most every 100 ms.
    Clock::time_point presenceChecked{};

    const FormatOffer& format() const { return config.formats[formatIndex]; }
    // YUYV's two bytes per pixel, also used as the buffer size for MJPEG; for example 640x480
    // gives 614400 bytes.
    uint32_t sizeImage() const { return size.width * size.height * 2; }
};

// One open of a node, keyed in State::files by the descriptor handed to the program.
struct OpenFile {
    Node* node = nullptr;
    int peer = -1;  // the emulator's end of the node's socket pair
    bool nonblocking = false;
    // Set by unplug: every later ioctl or mmap on the file fails with ENODEV.
    bool dead = false;
    // Whether a readiness byte sits unread on the program's end of the socket.
    bool signalled = false;
};

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::string configText;
    bool threadStarted = false;
    pid_t frameThreadId = 0;  // the camera's own thread, whose every cycle is the camera's work
    std::map<std::string, Node*> nodes;  // never freed: the process may end at any time
    std::map<int, OpenFile> files;
    // The program's mappings of stream buffers, by address: which allocation and
    // buffer each shows, so an unmapping can be told to that buffer.
    struct Mapping {
        std::weak_ptr<BufferMemory> memory;
        Node* node;
        uint32_t index;
    };
    std::map<uintptr_t, Mapping> mappings;
};

State& state()
{
    // Never deleted, so neither the detached frame thread nor late calls ever see a destroyed
    // State during process exit.
    static State* s = new State;
    return *s;
}

void logLine(const std::string& text)
{
    std::fprintf(stderr, "uvc-emulator: %s\n", text.c_str());
}

bool fileExists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

void createNodeFile(const std::string& path)
{
    // Creates the empty file that stands for the node; emulatedOpen and the presence check both
    // require it to exist.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        close(fd);
}

void resetFormat(Node& node)
{
    node.formatIndex = 0;
    node.size = node.format().sizes.front();
    node.fpsIndex = 0;
    for (std::size_t i = 0; i < kControlCount; ++i)
        node.controls[i] = kControls[i].defaultValue;
}

// Writes the node's state as key=value lines for an outside observer; returns at once when no
// stats path is configured.
void writeStats(Node& node)
{
    if (node.config.statsPath.empty())
        return;
    char text[1024];
    int n = std::snprintf(text, sizeof text,
                          "present=%d\nstreaming=%d\nformat=%s\nwidth=%u\nheight=%u\nfps=%u\ndelivered=%llu\n"
                          "dropped=%llu\nflagged=%llu\ncorrupted=%llu\nstreamons=%llu\ncpu_ns=%llu\ncamera_thread=%d\n"
                          "newest=%llu\nnewest_us=%llu\n",
                          node.unplugged ? 0 : 1, node.streaming ? 1 : 0,
                          node.format().format == PixelFormat::Yuyv ? "yuyv" : "mjpeg", node.size.width,
                          node.size.height, node.config.fps[node.fpsIndex], (unsigned long long)node.delivered,
                          (unsigned long long)node.dropped, (unsigned long long)node.flagged,
                          (unsigned long long)node.corrupted, (unsigned long long)node.streamOns,
                          (unsigned long long)node.cpuNs, int(state().frameThreadId),
                          (unsigned long long)node.newestCounter, (unsigned long long)node.newestUs);
    // Stops once the text buffer is full, since snprintf's return value can count past its end.
    for (std::size_t i = 0; i < kControlCount && n < int(sizeof text); ++i)
        n += std::snprintf(text + n, sizeof text - std::size_t(n), "control_%#x=%d\n", kControls[i].id,
                           node.controls[i]);
    // Writes to a .new file and renames it over the old one, so readers see a whole old file or a
    // whole new one; after a short write the old file stays in place.
    const std::string temp = node.config.statsPath + ".new";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const bool whole = write(fd, text, std::strlen(text)) == ssize_t(std::strlen(text));
    close(fd);
    if (whole)
        rename(temp.c_str(), node.config.statsPath.c_str());
    node.statsDirty = false;
    node.statsWritten = Clock::now();
}

// The owner's socket is readable exactly while a finished frame waits.
void syncReadiness(Node& node)
{
    auto it = state().files.find(node.ownerFd);
    if (it == state().files.end() || it->second.dead)
        return;
    OpenFile& f = it->second;
    const bool ready = !node.done.empty();
    if (ready && !f.signalled) {
        const char byte = 'f';
        if (write(f.peer, &byte, 1) == 1)
            f.signalled = true;
    } else if (!ready && f.signalled) {
        char byte;
        if (read(it->first, &byte, 1) == 1)
            f.signalled = false;
    }
}

// Stops streaming and drops every buffer. It is called before a new REQBUFS, when the owner closes
// and on unplug.
void freeBuffers(Node& node)
{
    node.streaming = false;
    // Invalidates any frame being rendered right now, so produceFrame discards its result.
    ++node.generation;
    node.buffers.clear();
    node.queued.clear();
    node.done.clear();
    node.memory.reset();
    node.bufferSize = 0;
    // Runs while ownerFd still names the owner, so a pending readiness byte can still be drained;
    // after the next line it could no longer be found.
    syncReadiness(node);
    node.ownerFd = -1;
}

// Every open file of the node fails from now on; poll reports an error on it.
void unplug(Node& node, bool byFault)
{
    logLine(node.config.path + " unplugged");
    for (auto& [fd, f] : state().files) {
        if (f.node != &node || f.dead)
            continue;
        f.dead = true;
        // Unread bytes at the closing end make the socket report an error (POLLERR).
        const char byte = 'u';
        (void)!write(fd, &byte, 1);
        // The peer is closed with the unread byte in it; the program's descriptor stays open until
        // the program closes it.
        close(f.peer);
        f.peer = -1;
    }
    freeBuffers(node);
    resetFormat(node);
    // A camera pulled out by the fault comes back by itself (replug=MS); one whose
    // node file was removed comes back when the file does.
    node.unplugged = byFault;
    if (byFault) {
        // Removing the node file makes later opens miss the node until replug creates the file
        // again.
        unlink(node.config.path.c_str());
        node.replugAt = node.config.replugAfterMs ? Clock::now() + std::chrono::milliseconds(*node.config.replugAfterMs)
                                                  : Clock::time_point::max();
    }
    node.statsDirty = true;
    writeStats(node);
    // Wakes any DQBUF waiting on this node so it returns ENODEV.
    state().changed.notify_all();
}

void replug(Node& node)
{
    node.unplugged = false;
    createNodeFile(node.config.path);
    logLine(node.config.path + " plugged in again");
    node.statsDirty = true;
    writeStats(node);
}

// One frame period at the chosen rate; for example 30 fps gives 33333333 ns.
std::chrono::nanoseconds interval(const Node& node)
{
    return std::chrono::nanoseconds(1000000000ll / node.config.fps[node.fpsIndex]);
}

uint64_t threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return uint64_t(t.tv_sec) * 1000000000ull + uint64_t(t.tv_nsec);
}

// Renders frame `counter` into `out` (room for `room` bytes); the bytes used.
uint32_t renderFrame(Compressor& jpeg, PixelFormat format, FrameSize size, uint32_t counter, bool corrupt,
                     uint8_t* out, std::size_t room)
{
    // YUYV always fills the whole width times height times 2 bytes, which is exactly the buffer's
    // size.
    if (format == PixelFormat::Yuyv) {
        renderYuyv(out, size.width, size.height, counter);
        return size.width * size.height * 2;
    }
    std::size_t length = 0;
    // A failed encode delivers a frame with no bytes used.
    if (!encodePatternJpeg(jpeg.handle, size.width, size.height, counter, jpeg.rgb, jpeg.scratch, length))
        return 0;
    const unsigned char* dest = jpeg.scratch.data();
    if (corrupt)
        length /= 3;  // cut off in the middle of the scan, no end marker
    // A JPEG larger than the buffer is cut to fit instead of overrunning it.
    length = std::min(length, room);
    std::memcpy(out, dest, length);
    return uint32_t(length);
}

void produceFrame(Node& node, std::unique_lock<std::mutex>& lock, Compressor& jpeg)
{
    // The counter advances even for a dropped frame, so gaps in the sequence numbers show the
    // drops.
    const uint64_t counter = node.frameCounter++;
    if (node.queued.empty()) {
        ++node.dropped;
        node.statsDirty = true;
        return;
    }
    const uint32_t index = node.queued.front();
    node.queued.pop_front();
    node.buffers[index].state = BufState::Filling;
    // Everything needed for rendering is copied under the lock; the shared_ptr copy keeps the
    // pages mapped even if the buffers are freed meanwhile.
    const uint64_t generation = node.generation;
    const auto memory = node.memory;
    const std::size_t offset = index * node.bufferSize;
    const PixelFormat format = node.format().format;
    const FrameSize size = node.size;
    // Corruption applies to MJPEG only. With corruptEvery 5, the frames with counter 4, 9, 14 and
    // so on are cut short.
    const bool corrupt = format == PixelFormat::Mjpeg && node.config.corruptEvery
                         && (counter + 1) % node.config.corruptEvery == 0;
    const bool flagged = node.config.errorEvery && (counter + 1) % node.config.errorEvery == 0;

    // Renders without the lock, so ioctls from the program proceed while a frame is being made.
    lock.unlock();
    const uint64_t cpuBefore = threadCpuNs();
    const uint32_t used = renderFrame(jpeg, format, size, uint32_t(counter), corrupt, memory->base + offset,
                                      node.sizeImage());
    const uint64_t cpu = threadCpuNs() - cpuBefore;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    lock.lock();

    node.cpuNs += cpu;
    // The buffers were freed or streaming stopped while rendering; the frame is thrown away, but
    // its CPU time still counts.
    if (generation != node.generation)
        return;
    Buffer& b = node.buffers[index];
    b.state = BufState::Done;
    b.bytesused = used;
    b.flags = flagged ? V4L2_BUF_FLAG_ERROR : 0;
    b.sequence = uint32_t(counter);
    // Microseconds on CLOCK_MONOTONIC, matching the V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC flag that
    // fillBuffer sets.
    b.timestamp = {now.tv_sec, now.tv_nsec / 1000};
    node.newestCounter = counter;
    node.newestUs = uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec / 1000);
    node.done.push_back(index);
    ++node.delivered;
    node.flagged += flagged;
    node.corrupted += corrupt;
    node.statsDirty = true;
    syncReadiness(node);
    state().changed.notify_all();
    // The unplug fault strikes once, after the given number of delivered frames.
    if (node.config.unplugAfterFrames && !node.unplugDone && node.delivered >= *node.config.unplugAfterFrames) {
        node.unplugDone = true;
        unplug(node, true);
    }
}

// Runs for the life of the process under the state mutex and releases it only while waiting or
// rendering. Each pass replugs due nodes, checks node files, produces frames that are due and
// writes throttled stats.
void frameThread()
{
    Compressor jpeg;
    State& s = state();
    std::unique_lock lock(s.mutex);
    s.frameThreadId = ::gettid();
    while (true) {
        // The thread wakes at least every 100 ms, earlier for a due frame or stats write, or when
        // notified.
        auto wake = Clock::now() + std::chrono::milliseconds(100);
        for (auto& [path, node] : s.nodes) {
            Node& n = *node;
            auto now = Clock::now();
            if (n.unplugged && now >= n.replugAt)
                replug(n);
            // A node file removed while the node is open counts as an unplug that only the file's
            // return undoes.
            if (!n.unplugged && n.configured && now - n.presenceChecked > std::chrono::milliseconds(100)) {
                n.presenceChecked = now;
                const bool open = std::any_of(s.files.begin(), s.files.end(),
                                              [&](const auto& f) { return f.second.node == &n && !f.second.dead; });
                if (open && !fileExists(n.config.path))
                    unplug(n, false);
            }
            if (n.streaming && now >= n.nextFrame) {
                produceFrame(n, lock, jpeg);
                now = Clock::now();
                // Advancing from the schedule rather than from now keeps the average rate even
                // when a frame is a little late.
                n.nextFrame += interval(n);
                if (n.nextFrame < now)
                    n.nextFrame = now + interval(n) / 2;  // late: no burst of catch-up frames
            }
            if (n.streaming)
                wake = std::min(wake, n.nextFrame);
            // Stats are written at most every 200 ms; waking at 210 ms guarantees that a pending
            // write happens even if nothing else changes.
            if (n.statsDirty && now - n.statsWritten > std::chrono::milliseconds(200))
                writeStats(n);
            if (n.statsDirty)
                wake = std::min(wake, n.statsWritten + std::chrono::milliseconds(210));
        }
        s.changed.wait_until(lock, wake);
    }
}

void ensureThread()
{
    State& s = state();
    if (s.threadStarted)
        return;
    s.threadStarted = true;
    std::thread(frameThread).detach();
}

// Parses the configuration text; on a parse error it logs and keeps the nodes as they were.
void applyConfig(const std::string& text)
{
    State& s = state();
    std::string error;
    const auto nodes = parseConfig(text, error);
    if (!nodes) {
        logLine("TOLVEX_UVC_EMULATOR cannot be used: " + error);
        return;
    }
    // Every node is first marked unconfigured, and only those the new text lists are marked again.
    for (auto& [path, node] : s.nodes)
        node->configured = false;
    for (const NodeConfig& config : *nodes) {
        Node*& node = s.nodes[config.path];
        if (!node)
            node = new Node;
        // A node that is open keeps its old config and format; reloadLocked acts only when the
        // text changes, so the new config reaches it only on a later change.
        const bool busy = std::any_of(s.files.begin(), s.files.end(),
                                      [&](const auto& f) { return f.second.node == node && !f.second.dead; });
        node->configured = true;
        if (!busy) {
            node->config = config;
            node->unplugged = false;
            node->unplugDone = false;
            resetFormat(*node);
            node->statsDirty = true;
        }
        if (!node->unplugged && !fileExists(config.path))
            createNodeFile(config.path);
    }
}

// Called with the mutex held on every open, so a change to the environment takes effect at the
// next open.
void reloadLocked()
{
    State& s = state();
    const char* env = std::getenv("TOLVEX_UVC_EMULATOR");
    const std::string text = env ? env : "";
    if (text == s.configText)
        return;
    s.configText = text;
    applyConfig(text);
    // The frame thread starts once at least one node exists, and only once.
    if (!s.nodes.empty())
        ensureThread();
}

OpenFile* fileOf(int fd)
{
    auto it = state().files.find(fd);
    return it == state().files.end() ? nullptr : &it->second;
}

// Sets errno and returns -1, the way system calls report an error.
int fail(int error)
{
    errno = error;
    return -1;
}

// Zero-fills the field and copies at most size - 1 bytes, so the text is always NUL-terminated: a
// 32-byte field holds 31 characters.
void copyText(__u8* target, std::size_t size, const std::string& text)
{
    std::memset(target, 0, size);
    std::memcpy(target, text.data(), std::min(size - 1, text.size()));
}

// FNV-1a over the path: the same path gets the same bus_info on every open, and different paths
// almost surely get different ones.
uint32_t busInfoHash(const std::string& path)
{
    uint32_t h = 2166136261u;
    for (char c : path)
        h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

const FormatOffer* offerOf(const Node& node, uint32_t pixelformat)
{
    for (const FormatOffer& f : node.config.formats)
        if (fourcc(f.format) == pixelformat)
            return &f;
    return nullptr;
}

// What S_FMT and TRY_FMT settle on: the format asked for when offered, else the
// first; the nearest offered size.
void fitFormat(const Node& node, v4l2_pix_format& pix, std::size_t& formatIndex)
{
    formatIndex = 0;
    for (std::size_t i = 0; i < node.config.formats.size(); ++i)
        if (fourcc(node.config.formats[i].format) == pix.pixelformat)
            formatIndex = i;
    const FormatOffer& offer = node.config.formats[formatIndex];
    FrameSize best = offer.sizes.front();
    auto distance = [&](FrameSize s) {
        return std::abs(int64_t(s.width) - pix.width) + std::abs(int64_t(s.height) - pix.height);
    };
    for (FrameSize s : offer.sizes)
        if (distance(s) < distance(best))
            best = s;
    std::memset(&pix, 0, sizeof pix);
    pix.width = best.width;
    pix.height = best.height;
    pix.pixelformat = fourcc(offer.format);
    pix.field = V4L2_FIELD_NONE;
    pix.bytesperline = offer.format == PixelFormat::Yuyv ? best.width * 2 : 0;
    // sizeimage is width times height times 2 for MJPEG as well, matching the buffers that REQBUFS
    // allocates.
    pix.sizeimage = best.width * best.height * 2;
    pix.colorspace = V4L2_COLORSPACE_SRGB;
}

// Passes the node's current format through fitFormat, so G_FMT fills every field the same way
// S_FMT does.
void fillPix(const Node& node, v4l2_pix_format& pix)
{
    pix.pixelformat = fourcc(node.format().format);
    pix.width = node.size.width;
    pix.height = node.size.height;
    std::size_t ignored;
    fitFormat(node, pix, ignored);
}

void fillBuffer(const Node& node, uint32_t index, v4l2_buffer& b)
{
    const Buffer& buf = node.buffers[index];
    b.index = index;
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    b.length = uint32_t(node.bufferSize);
    // The offset the program passes to mmap; emulatedMmap divides it by bufferSize to find the
    // buffer.
    b.m.offset = uint32_t(index * node.bufferSize);
    b.bytesused = buf.bytesused;
    b.field = V4L2_FIELD_NONE;
    b.sequence = buf.sequence;
    b.timestamp = buf.timestamp;
    b.flags = V4L2_BUF_FLAG_TIMESTAMP_MONOTONIC | buf.flags;
    if (buf.mappings > 0)
        b.flags |= V4L2_BUF_FLAG_MAPPED;
    // A buffer being filled still reports as queued, since the program has not got it back yet.
    if (buf.state == BufState::Queued || buf.state == BufState::Filling)
        b.flags |= V4L2_BUF_FLAG_QUEUED;
    if (buf.state == BufState::Done)
        b.flags |= V4L2_BUF_FLAG_DONE;
}

int controlIndex(uint32_t id)
{
    for (std::size_t i = 0; i < kControlCount; ++i)
        if (kControls[i].id == id)
            return int(i);
    return -1;
}

// With NEXT_CTRL set it returns the control with the smallest id above the given one, so
// enumeration from 0 walks the table in id order and ends with EINVAL after the last.
int queryControl(v4l2_queryctrl& q)
{
    int index = -1;
    if (q.id & V4L2_CTRL_FLAG_NEXT_CTRL) {
        const uint32_t after = q.id & ~(V4L2_CTRL_FLAG_NEXT_CTRL | V4L2_CTRL_FLAG_NEXT_COMPOUND);
        for (std::size_t i = 0; i < kControlCount; ++i)
            if (kControls[i].id > after && (index < 0 || kControls[i].id < kControls[index].id))
                index = int(i);
    } else {
        index = controlIndex(q.id);
    }
    if (index < 0)
        return fail(EINVAL);
    const Control& c = kControls[index];
    std::memset(&q, 0, sizeof q);
    q.id = c.id;
    q.type = c.type;
    copyText(q.name, sizeof q.name, c.name);
    q.minimum = c.minimum;
    q.maximum = c.maximum;
    q.step = c.step;
    q.default_value = c.defaultValue;
    return 0;
}

int streamIoctl(int fd, OpenFile& f, Node& node, unsigned long request, void* arg)
{
    switch (request) {
    case VIDIOC_REQBUFS: {
        auto& r = *static_cast<v4l2_requestbuffers*>(arg);
        if (r.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || r.memory != V4L2_MEMORY_MMAP)
            return fail(EINVAL);
        // Another descriptor owns the buffers: this one may neither take them over nor free them.
        if (node.ownerFd >= 0 && node.ownerFd != fd)
            return fail(EBUSY);
        if (node.streaming)
            return fail(EBUSY);
        // Old buffers are freed first; a count of 0 frees them and allocates nothing.
        freeBuffers(node);
        r.capabilities = V4L2_BUF_CAP_SUPPORTS_MMAP;
        if (r.count == 0)
            return 0;
        // The count is clamped to 2 to 32, so a request for 1 gets 2 and one for 100 gets 32; the
        // adjusted count is returned to the program.
        r.count = std::clamp<uint32_t>(r.count, 2, 32);
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        auto memory = std::make_shared<BufferMemory>();
        // Rounded up to whole pages so each buffer's offset is page-aligned for mmap: 320x240
        // needs 153600 bytes, which become 38 pages of 4096, 155648 bytes.
        node.bufferSize = (node.sizeImage() + page - 1) / page * page;
        memory->total = node.bufferSize * r.count;
        memory->memfd = memfd_create("uvc-emulator-buffers", MFD_CLOEXEC);
        // On failure the local memory object's destructor closes the memfd, and the node is left
        // with no buffers.
        if (memory->memfd < 0 || ftruncate(memory->memfd, off_t(memory->total)) != 0)
            return fail(ENOMEM);
        void* base = mmap(nullptr, memory->total, PROT_READ | PROT_WRITE, MAP_SHARED, memory->memfd, 0);
        if (base == MAP_FAILED)
            return fail(ENOMEM);
        memory->base = static_cast<uint8_t*>(base);
        node.memory = memory;
        node.buffers.assign(r.count, Buffer{});
        node.ownerFd = fd;
        return 0;
    }
    case VIDIOC_QUERYBUF: {
        auto& b = *static_cast<v4l2_buffer*>(arg);
        if (b.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || b.index >= node.buffers.size())
            return fail(EINVAL);
        fillBuffer(node, b.index, b);
        return 0;
    }
    case VIDIOC_QBUF: {
        auto& b = *static_cast<v4l2_buffer*>(arg);
        if (fd != node.ownerFd)
            return fail(EBUSY);
        // Only a buffer the program holds can be queued; queueing one twice fails with EINVAL.
        if (b.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || b.memory != V4L2_MEMORY_MMAP || b.index >= node.buffers.size()
            || node.buffers[b.index].state != BufState::Dequeued)
            return fail(EINVAL);
        node.buffers[b.index].state = BufState::Queued;
        node.queued.push_back(b.index);
        fillBuffer(node, b.index, b);
        return 0;
    }
    case VIDIOC_DQBUF: {
        auto& b = *static_cast<v4l2_buffer*>(arg);
        if (fd != node.ownerFd)
            return fail(EBUSY);
        if (b.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || b.memory != V4L2_MEMORY_MMAP)
            return fail(EINVAL);
        // -2 tells emulatedIoctl to do the dequeue itself, since it may have to wait on the
        // condition variable.
        return -2;  // the caller waits for a frame
    }
    case VIDIOC_STREAMON: {
        if (*static_cast<int*>(arg) != V4L2_BUF_TYPE_VIDEO_CAPTURE)
            return fail(EINVAL);
        if (node.config.busy == BusyAt::StreamOn)
            return fail(EBUSY);
        if (fd != node.ownerFd || node.buffers.empty())
            return fail(EINVAL);
        // A repeated STREAMON is accepted without restarting the schedule; the first frame comes
        // one interval after the first.
        if (!node.streaming) {
            node.streaming = true;
            ++node.streamOns;
            node.nextFrame = Clock::now() + interval(node);
            node.statsDirty = true;
            state().changed.notify_all();
        }
        (void)f;
        return 0;
    }
    case VIDIOC_STREAMOFF: {
        if (*static_cast<int*>(arg) != V4L2_BUF_TYPE_VIDEO_CAPTURE)
            return fail(EINVAL);
        if (fd != node.ownerFd)
            return node.ownerFd < 0 ? 0 : fail(EBUSY);
        node.streaming = false;
        // Buffers are kept but all return to the program, and any frame being rendered is
        // discarded by the generation check.
        ++node.generation;
        node.queued.clear();
        node.done.clear();
        for (Buffer& b : node.buffers)
            b.state = BufState::Dequeued;
        syncReadiness(node);
        node.statsDirty = true;
        return 0;
    }
    }
    // Requests the emulator does not know fail with ENOTTY.
    return fail(ENOTTY);
}

int nodeIoctl(int fd, OpenFile& f, Node& node, unsigned long request, void* arg)
{
    switch (request) {
    case VIDIOC_QUERYCAP: {
        auto& caps = *static_cast<v4l2_capability*>(arg);
        std::memset(&caps, 0, sizeof caps);
        copyText(caps.driver, sizeof caps.driver, "uvcvideo");
        copyText(caps.card, sizeof caps.card, node.config.card);
        char bus[32];
        std::snprintf(bus, sizeof bus, "usb-emulated-%08x", busInfoHash(node.config.path));
        copyText(caps.bus_info, sizeof caps.bus_info, bus);
        caps.version = (6u << 16) | (1u << 8);
        caps.device_caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_EXT_PIX_FORMAT;
        caps.capabilities = caps.device_caps | V4L2_CAP_META_CAPTURE | V4L2_CAP_DEVICE_CAPS;
        return 0;
    }
    case VIDIOC_ENUM_FMT: {
        auto& d = *static_cast<v4l2_fmtdesc*>(arg);
        if (d.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || d.index >= node.config.formats.size())
            return fail(EINVAL);
        const FormatOffer& offer = node.config.formats[d.index];
        const uint32_t index = d.index;
        std::memset(&d, 0, sizeof d);
        d.index = index;
        d.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        d.pixelformat = fourcc(offer.format);
        d.flags = offer.format == PixelFormat::Mjpeg ? V4L2_FMT_FLAG_COMPRESSED : 0;
        copyText(d.description, sizeof d.description, offer.format == PixelFormat::Mjpeg ? "Motion-JPEG" : "YUYV 4:2:2");
        return 0;
    }
    case VIDIOC_ENUM_FRAMESIZES: {
        auto& e = *static_cast<v4l2_frmsizeenum*>(arg);
        const FormatOffer* offer = offerOf(node, e.pixel_format);
        if (!offer || e.index >= offer->sizes.size())
            return fail(EINVAL);
        e.type = V4L2_FRMSIZE_TYPE_DISCRETE;
        e.discrete.width = offer->sizes[e.index].width;
        e.discrete.height = offer->sizes[e.index].height;
        return 0;
    }
    case VIDIOC_ENUM_FRAMEINTERVALS: {
        auto& e = *static_cast<v4l2_frmivalenum*>(arg);
        const FormatOffer* offer = offerOf(node, e.pixel_format);
        // Every size of an offered format has the same list of rates; the size asked about must be
        // one that is offered.
        if (!offer || e.index >= node.config.fps.size()
            || std::find(offer->sizes.begin(), offer->sizes.end(), FrameSize{e.width, e.height}) == offer->sizes.end())
            return fail(EINVAL);
        e.type = V4L2_FRMIVAL_TYPE_DISCRETE;
        e.discrete = {1, node.config.fps[e.index]};
        return 0;
    }
    case VIDIOC_G_FMT: {
        auto& fmt = *static_cast<v4l2_format*>(arg);
        if (fmt.type != V4L2_BUF_TYPE_VIDEO_CAPTURE)
            return fail(EINVAL);
        fillPix(node, fmt.fmt.pix);
        return 0;
    }
    case VIDIOC_TRY_FMT:
    case VIDIOC_S_FMT: {
        auto& fmt = *static_cast<v4l2_format*>(arg);
        if (fmt.type != V4L2_BUF_TYPE_VIDEO_CAPTURE)
            return fail(EINVAL);
        std::size_t formatIndex;
        // TRY_FMT reports what would be chosen without changing the node; S_FMT refuses while
        // buffers exist.
        if (request == VIDIOC_TRY_FMT) {
            fitFormat(node, fmt.fmt.pix, formatIndex);
            return 0;
        }
        if (node.config.busy == BusyAt::SetFormat)
            return fail(EBUSY);
        if (node.streaming || !node.buffers.empty())
            return fail(EBUSY);
        fitFormat(node, fmt.fmt.pix, formatIndex);
        node.formatIndex = formatIndex;
        node.size = {fmt.fmt.pix.width, fmt.fmt.pix.height};
        node.statsDirty = true;
        return 0;
    }
    case VIDIOC_G_PARM:
    case VIDIOC_S_PARM: {
        auto& p = *static_cast<v4l2_streamparm*>(arg);
        if (p.type != V4L2_BUF_TYPE_VIDEO_CAPTURE)
            return fail(EINVAL);
        if (request == VIDIOC_S_PARM) {
            const v4l2_fract want = p.parm.capture.timeperframe;
            if (node.streaming)
                return fail(EBUSY);
            if (want.numerator && want.denominator) {
                // A timeperframe of 1/25 asks for 25 fps, and the nearest offered rate is chosen:
                // 1001/30000 (29.97) picks 30 if offered. A zero numerator or denominator leaves
                // the rate unchanged, so S_PARM then only reports.
                const double fps = double(want.denominator) / want.numerator;
                std::size_t best = 0;
                for (std::size_t i = 0; i < node.config.fps.size(); ++i)
                    if (std::abs(node.config.fps[i] - fps) < std::abs(node.config.fps[best] - fps))
                        best = i;
                node.fpsIndex = best;
                node.statsDirty = true;
            }
        }
        std::memset(&p.parm, 0, sizeof p.parm);
        p.parm.capture.capability = V4L2_CAP_TIMEPERFRAME;
        p.parm.capture.timeperframe = {1, node.config.fps[node.fpsIndex]};
        p.parm.capture.readbuffers = 0;
        return 0;
    }
    case VIDIOC_ENUMINPUT: {
        auto& in = *static_cast<v4l2_input*>(arg);
        if (in.index != 0)
            return fail(EINVAL);
        std::memset(&in, 0, sizeof in);
        copyText(in.name, sizeof in.name, "Camera 1");
        in.type = V4L2_INPUT_TYPE_CAMERA;
        return 0;
    }
    case VIDIOC_G_INPUT:
        *static_cast<int*>(arg) = 0;
        return 0;
    case VIDIOC_S_INPUT:
        return *static_cast<int*>(arg) == 0 ? 0 : fail(EINVAL);
    case VIDIOC_QUERYCTRL:
        return queryControl(*static_cast<v4l2_queryctrl*>(arg));
    case VIDIOC_QUERYMENU: {
        auto& m = *static_cast<v4l2_querymenu*>(arg);
        if (m.id != V4L2_CID_POWER_LINE_FREQUENCY || m.index > 2)
            return fail(EINVAL);
        copyText(m.name, sizeof m.name, kPowerLineMenu[m.index]);
        m.reserved = 0;
        return 0;
    }
    case VIDIOC_G_CTRL:
    case VIDIOC_S_CTRL: {
        auto& c = *static_cast<v4l2_control*>(arg);
        const int index = controlIndex(c.id);
        if (index < 0)
            return fail(EINVAL);
        if (request == VIDIOC_S_CTRL) {
            const Control& def = kControls[index];
            // Out-of-range values fail with ERANGE and leave the control unchanged.
            if (c.value < def.minimum || c.value > def.maximum)
                return fail(ERANGE);
            node.controls[index] = c.value;
            node.statsDirty = true;
            // Control changes are written to the stats file at once instead of waiting for the
            // frame thread's throttle.
            writeStats(node);
        }
        c.value = node.controls[index];
        return 0;
    }
    }
    // Requests not handled here are tried as buffer and streaming requests.
    return streamIoctl(fd, f, node, request, arg);
}

}  // namespace

void reloadFromEnvironment()
{
    std::lock_guard lock(state().mutex);
    reloadLocked();
}

// Returns false when the path is not a live emulated node, so the caller opens the real file;
// otherwise it returns true, with the new descriptor or -1 in result.
bool emulatedOpen(const char* path, int flags, long& result)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    reloadLocked();
    const auto it = s.nodes.find(path ? path : "");
    // The node file must still exist, so a removed file hides the node even before the presence
    // check notices.
    if (it == s.nodes.end() || !it->second->configured || it->second->unplugged || !fileExists(it->first))
        return false;
    int pair[2];
    // The pair is always non-blocking, so the readiness byte writes and reads in syncReadiness
    // never block; the program's O_NONBLOCK is kept separately in OpenFile for DQBUF.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0) {
        result = -1;
        return true;
    }
    // SOCK_CLOEXEC set the flag on both ends; it is cleared on the program's end unless the open
    // asked for O_CLOEXEC.
    if (!(flags & O_CLOEXEC))
        fcntl(pair[0], F_SETFD, 0);
    OpenFile f;
    f.node = it->second;
    f.peer = pair[1];
    f.nonblocking = flags & O_NONBLOCK;
    s.files[pair[0]] = f;
    result = pair[0];
    return true;
}

bool emulatedClose(int fd, long& result)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    OpenFile* f = fileOf(fd);
    if (!f)
        return false;
    Node& node = *f->node;
    // Closing the owner stops the stream and frees the buffers.
    if (node.ownerFd == fd)
        freeBuffers(node);
    if (f->peer >= 0)
        close(f->peer);
    s.files.erase(fd);
    result = close(fd);
    // Wakes a DQBUF waiting on this descriptor in another thread, which then finds no file and
    // returns ENODEV.
    s.changed.notify_all();
    return true;
}

// Returns false for descriptors it does not know; otherwise it returns true, with the ioctl's
// result or -1 and errno in result.
bool emulatedIoctl(int fd, unsigned long request, void* arg, long& result)
{
    State& s = state();
    std::unique_lock lock(s.mutex);
    OpenFile* f = fileOf(fd);
    if (!f)
        return false;
    if (f->dead) {
        result = fail(ENODEV);
        return true;
    }
    Node& node = *f->node;
    int r = nodeIoctl(fd, *f, node, request, arg);
    if (r == -2) {
        // DQBUF: a finished frame, or EAGAIN, or a wait for one.
        auto& b = *static_cast<v4l2_buffer*>(arg);
        // Each wake rechecks everything, because an unplug, a close or a STREAMOFF may have
        // happened while waiting.
        while (true) {
            // The file is looked up again each pass; the entry may have been erased while the lock
            // was released.
            f = fileOf(fd);
            if (!f || f->dead) {
                r = fail(ENODEV);
                break;
            }
            if (!node.streaming || node.ownerFd != fd) {
                r = fail(EINVAL);
                break;
            }
            if (!node.done.empty()) {
                const uint32_t index = node.done.front();
                node.done.pop_front();
                node.buffers[index].state = BufState::Dequeued;
                fillBuffer(node, index, b);
                b.flags &= ~uint32_t(V4L2_BUF_FLAG_DONE);
                // Drains the readiness byte once no finished frame is left.
                syncReadiness(node);
                r = 0;
                break;
            }
            if (f->nonblocking) {
                r = fail(EAGAIN);
                break;
            }
            // Releases the mutex while waiting; produceFrame, unplug, close and STREAMON notify
            // the condition variable.
            s.changed.wait(lock);
        }
    }
    result = r;
    return true;
}

bool emulatedMmap(void* address, std::size_t length, int prot, int flags, int fd, off_t offset, long& result)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    OpenFile* f = fileOf(fd);
    if (!f)
        return false;
    Node& node = *f->node;
    if (f->dead) {
        result = fail(ENODEV);
        return true;
    }
    // The offset must lie inside the allocation and start a buffer, as the m.offset values from
    // QUERYBUF do.
    if (!node.memory || offset < 0 || std::size_t(offset) + length > node.memory->total
        || std::size_t(offset) % node.bufferSize != 0) {
        result = fail(EINVAL);
        return true;
    }
    // Maps the same memfd the frame thread writes into, so the program sees frames without any
    // copy.
    void* p = mmap(address, length, prot, flags, node.memory->memfd, offset);
    result = p == MAP_FAILED ? -1 : long(p);
    const auto index = uint32_t(std::size_t(offset) / node.bufferSize);
    if (p != MAP_FAILED && index < node.buffers.size()) {
        ++node.buffers[index].mappings;
        // The mapping is recorded under the address mmap returned, with a weak reference to the
        // allocation, so noteUnmap can later tell whether the buffer still exists.
        s.mappings[uintptr_t(p)] = {node.memory, &node, index};
    }
    return true;
}

// Only an unmapping at an address that emulatedMmap returned is matched; any other address is
// ignored.
void noteUnmap(void* address)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    const auto found = s.mappings.find(uintptr_t(address));
    if (found == s.mappings.end())
        return;
    const State::Mapping m = found->second;
    s.mappings.erase(found);
    // A mapping of buffers given up since counts for none of the present ones.
    if (m.memory.lock() == m.node->memory && m.index < m.node->buffers.size())
        --m.node->buffers[m.index].mappings;
}

// Emulated nodes support streaming I/O only, so read and write on them fail with EINVAL.
bool emulatedReadWrite(int fd, long& result)
{
    std::lock_guard lock(state().mutex);
    if (!fileOf(fd))
        return false;
    result = fail(EINVAL);
    return true;
}

}  // namespace uvcemu
