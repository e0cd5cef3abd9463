/*
 * Computes SHA-256 sums with libsodium, and reads and writes checksum files in the sha256sum text
 * format. Sha256 keeps libsodium's hashing state in its own fixed buffer. Without a worker, add
 * hashes on the caller's thread; in background mode a Worker thread does the updates and add only
 * queues copies of the data. hex first waits for that queue to empty, then finalises a copy of the
 * state, so hashing can go on afterwards. formatSums, parseSums and sumFor turn name/sum lists
 * into file text, parse them back, and look one up.
 */
#include "yedekle/Checksums.h"

#include <sodium.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace ajanda::yedekle {

// m_state is a raw 128-byte buffer reinterpreted as libsodium's state, so the build fails if that
// state ever outgrows it.
static_assert(sizeof(crypto_hash_sha256_state) <= 128, "the state fits its room");

namespace {
void update(unsigned char* state, const char* data, qsizetype length)
{
    crypto_hash_sha256_update(reinterpret_cast<crypto_hash_sha256_state*>(state),
                              reinterpret_cast<const unsigned char*>(data), static_cast<unsigned long long>(length));
}
// Bounds the queue so that a fast producer blocks in add instead of buffering the whole stream.
constexpr size_t kQueued = 4; // blocks waiting at most
} // namespace

// The thread of a background sum: blocks are copied into a short queue and
// summed in order.
struct Sha256::Worker {
    // state points into the owning Sha256's buffer. The thread starts in the initializer list,
    // which relies on it being the last member declared.
    explicit Worker(unsigned char* into) : state(into), thread([this] { run(); }) {}
    // Sets stopping and wakes the thread. run still empties the queue before it returns, so every
    // queued block is hashed before join completes.
    ~Worker()
    {
        {
            std::lock_guard<std::mutex> g(mutex);
            stopping = true;
        }
        changed.notify_all();
        thread.join();
    }
    void add(const char* data, qsizetype length)
    {
        std::unique_lock<std::mutex> g(mutex);
        // Blocks while kQueued blocks are waiting; the notify that run sends after each block
        // frees a place.
        changed.wait(g, [this] { return queue.size() < kQueued; });
        std::vector<char> block;
        // Reuses a buffer the thread has finished with, so steady streaming stops allocating once
        // a few buffers are in circulation.
        if (!spare.empty()) {
            block = std::move(spare.back());
            spare.pop_back();
        }
        block.assign(data, data + length);
        queue.push_back(std::move(block));
        g.unlock();
        changed.notify_all();
    }
    void drain()
    {
        std::unique_lock<std::mutex> g(mutex);
        // Waiting on busy as well matters: a block already popped but still being hashed would
        // otherwise be missed by hex.
        changed.wait(g, [this] { return queue.empty() && !busy; });
    }
    void run()
    {
        std::unique_lock<std::mutex> g(mutex);
        for (;;) {
            // Wakes for a new block or for shutdown. The mutex is released around update so that
            // add can queue more while hashing runs.
            changed.wait(g, [this] { return stopping || !queue.empty(); });
            if (queue.empty())
                return;
            std::vector<char> block = std::move(queue.front());
            queue.pop_front();
            busy = true;
            g.unlock();
            update(state, block.data(), qsizetype(block.size()));
            g.lock();
            busy = false;
            spare.push_back(std::move(block));
            changed.notify_all();
        }
    }

    unsigned char* state;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::vector<char>> queue;
    std::vector<std::vector<char>> spare;
    bool busy = false;
    bool stopping = false;
    std::thread thread; // last: starts once the rest is set up
};

Sha256::Sha256(bool inBackground)
{
    // The state is initialised before the worker is created, since the worker writes into this
    // same buffer.
    crypto_hash_sha256_init(reinterpret_cast<crypto_hash_sha256_state*>(m_state));
    if (inBackground)
        m_worker = std::make_unique<Worker>(m_state);
}

Sha256::~Sha256() = default;

void Sha256::add(const char* data, qsizetype length)
{
    if (m_worker)
        m_worker->add(data, length);
    else
        update(m_state, data, length);
}

QByteArray Sha256::hex() const
{
    if (m_worker)
        m_worker->drain();
    // Finalising a copy leaves m_state open, so hex can be called mid-stream and more data added
    // afterwards.
    crypto_hash_sha256_state copy;
    std::memcpy(&copy, m_state, sizeof copy);
    unsigned char out[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&copy, out);
    return QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex();
}

namespace {

bool isHexSum(const QByteArray& s)
{
    // Exactly 64 hexadecimal digits in either case: the 32-byte digest as text.
    if (s.size() != 64)
        return false;
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

} // namespace

QByteArray formatSums(const QList<SumLine>& lines)
{
    QByteArray out;
    for (const SumLine& l : lines) {
        QByteArray name = l.name.toUtf8();
        // A name holding a backslash or line break is escaped, and the line gets a leading
        // backslash; for example, the name a\b is written as \<sum>  a\\b.
        const bool escaped = name.contains('\\') || name.contains('\n') || name.contains('\r');
        if (escaped) {
            name.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r");
            out += '\\';
        }
        // Two spaces mark text mode, and sums are always written in lower case.
        out += l.hex.toLower() + "  " + name + '\n';
    }
    return out;
}

std::optional<QList<SumLine>> parseSums(const QByteArray& text)
{
    QList<SumLine> lines;
    for (QByteArray line : text.split('\n')) {
        // CRLF endings are accepted. Blank lines are skipped, including the one after the final
        // newline.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        bool escaped = false;
        if (line.startsWith('\\')) {
            escaped = true;
            line.remove(0, 1);
        }
        // The shortest valid line is 67 bytes: 64 digits, a space, a mode character (space or
        // '*'), and a name of at least one character. Any malformed line fails the whole file.
        if (line.size() < 67 || line.at(64) != ' ' || (line.at(65) != ' ' && line.at(65) != '*'))
            return std::nullopt;
        const QByteArray hex = line.left(64);
        if (!isHexSum(hex))
            return std::nullopt;
        QByteArray name = line.mid(66);
        if (escaped) {
            QByteArray plain;
            for (qsizetype i = 0; i < name.size(); ++i) {
                // Reverses formatSums: \n and \r become line breaks, any other escaped character
                // stands for itself, and a lone trailing backslash is kept.
                if (name.at(i) == '\\' && i + 1 < name.size()) {
                    const char n = name.at(++i);
                    plain += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
                } else {
                    plain += name.at(i);
                }
            }
            name = plain;
        }
        // Sums are stored in lower case so they compare equal to Sha256::hex whatever case the
        // file used.
        lines.append({hex.toLower(), QString::fromUtf8(name)});
    }
    return lines;
}

QByteArray sumFor(const QList<SumLine>& lines, const QString& name)
{
    // The first match wins if a name appears twice, and names are compared exactly, case included.
    for (const SumLine& l : lines)
        if (l.name == name)
            return l.hex;
    return {};
}

} // namespace ajanda::yedekle
