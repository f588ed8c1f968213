#include "qt_sound.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <canberra.h>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace kit::qt {

namespace {

// What the worker thread shares with its owner. The thread holds it too, so
// that a worker stuck in a hung sound server can be left behind at quit.
struct PlayerState
{
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable stopped;
    std::deque<std::string> queue;
    bool stopping = false;
    bool done = false;
    int finished = 0;
};

void playNow(ca_context *&context, const std::string &path)
{
    if (!context) {
        if (ca_context_create(&context) != CA_SUCCESS)
            return;
        ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Vellary", CA_PROP_APPLICATION_ID, "vellary",
                                nullptr);
        if (ca_context_open(context) != CA_SUCCESS) {
            // No sound server now; the next play tries again.
            ca_context_destroy(context);
            context = nullptr;
            return;
        }
    }
    if (ca_context_play(context, 0, CA_PROP_MEDIA_FILENAME, path.c_str(), CA_PROP_EVENT_DESCRIPTION, "Break reminder",
                        nullptr) != CA_SUCCESS) {
        ca_context_destroy(context);
        context = nullptr;
    }
}

void runPlayer(PlayerState &state)
{
    ca_context *context = nullptr;
    std::unique_lock lock(state.mutex);
    for (;;) {
        state.wake.wait(lock, [&] { return state.stopping || !state.queue.empty(); });
        if (state.stopping)
            break;
        const std::string path = std::move(state.queue.front());
        state.queue.pop_front();
        lock.unlock();
        playNow(context, path);
        lock.lock();
        ++state.finished;
    }
    lock.unlock();
    if (context)
        ca_context_destroy(context);
    lock.lock();
    state.done = true;
    state.stopped.notify_all();
}

} // namespace

class SoundPlayer
{
public:
    SoundPlayer() : state_(std::make_shared<PlayerState>())
    {
        worker_ = std::thread([state = state_] { runPlayer(*state); });
    }
    ~SoundPlayer()
    {
        std::unique_lock lock(state_->mutex);
        state_->stopping = true;
        state_->wake.notify_all();
        const bool finished =
            state_->stopped.wait_for(lock, std::chrono::milliseconds(500), [this] { return state_->done; });
        lock.unlock();
        // A worker still waiting on a hung sound server is not waited for:
        // quitting must not hang on it.
        if (finished)
            worker_.join();
        else
            worker_.detach();
    }
    SoundPlayer(const SoundPlayer &) = delete;
    SoundPlayer &operator=(const SoundPlayer &) = delete;

    void play(std::string path)
    {
        {
            std::lock_guard lock(state_->mutex);
            // A burst of plays while the server is slow comes out once.
            if (state_->queue.empty() || state_->queue.back() != path)
                state_->queue.push_back(std::move(path));
        }
        state_->wake.notify_all();
    }

    int finished() const
    {
        std::lock_guard lock(state_->mutex);
        return state_->finished;
    }

private:
    std::shared_ptr<PlayerState> state_;
    std::thread worker_;
};

namespace {

class ResourceSound : public Sound
{
public:
    ResourceSound(std::unique_ptr<QTemporaryDir> dir, QString path, std::shared_ptr<SoundPlayer> player)
        : dir_(std::move(dir)), path_(std::move(path)), player_(std::move(player))
    {}
    void play() override { player_->play(QFile::encodeName(path_).toStdString()); }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
    std::shared_ptr<SoundPlayer> player_;
};

} // namespace

std::shared_ptr<SoundPlayer> startSoundPlayer() { return std::make_shared<SoundPlayer>(); }

int finishedPlays(const SoundPlayer &player) { return player.finished(); }

std::unique_ptr<Sound> loadResourceSound(const QString &resourceName, std::shared_ptr<SoundPlayer> player)
{
    QFile resource(QStringLiteral(":/vellary/") + resourceName);
    if (!player || !resource.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = resource.readAll();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    auto dir = runtime.isEmpty()
                   ? std::make_unique<QTemporaryDir>()
                   : std::make_unique<QTemporaryDir>(QDir(runtime).filePath(QStringLiteral("vellary-XXXXXX")));
    if (!dir->isValid())
        return nullptr;
    const QString path = dir->filePath(resourceName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return nullptr;
    file.close();
    return std::make_unique<ResourceSound>(std::move(dir), path, std::move(player));
}

} // namespace kit::qt
