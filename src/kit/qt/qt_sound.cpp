#include "qt_sound.h"

#include "qt_base_folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <canberra.h>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <dlfcn.h>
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

// libcanberra, loaded by the player's thread at the first play: the launch
// never loads it, nor the sound libraries that it brings (Vorbis, the sound
// server's client). Where it cannot be loaded, nothing plays.
struct Canberra
{
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_open) open = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;

    // Loads the library once; whether it can be used. It stays loaded: the
    // sound server's client may keep threads of its own.
    bool load(const std::string &library)
    {
        if (!tried_) {
            tried_ = true;
            if (void *handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL)) {
                resolve(handle, create, "ca_context_create");
                resolve(handle, changeProps, "ca_context_change_props");
                resolve(handle, open, "ca_context_open");
                resolve(handle, play, "ca_context_play");
                resolve(handle, destroy, "ca_context_destroy");
            }
        }
        return create && changeProps && open && play && destroy;
    }

private:
    template <class F>
    static void resolve(void *handle, F &f, const char *name)
    {
        f = reinterpret_cast<F>(::dlsym(handle, name));
    }
    bool tried_ = false;
};

void playNow(Canberra &ca, ca_context *&context, const std::string &path)
{
    if (!context) {
        if (ca.create(&context) != CA_SUCCESS)
            return;
        ca.changeProps(context, CA_PROP_APPLICATION_NAME, "Vellary", CA_PROP_APPLICATION_ID, "vellary", nullptr);
        if (ca.open(context) != CA_SUCCESS) {
            // No sound server now; the next play tries again.
            ca.destroy(context);
            context = nullptr;
            return;
        }
    }
    if (ca.play(context, 0, CA_PROP_MEDIA_FILENAME, path.c_str(), CA_PROP_EVENT_DESCRIPTION, "Break reminder",
                nullptr) != CA_SUCCESS) {
        ca.destroy(context);
        context = nullptr;
    }
}

void runPlayer(PlayerState &state, const std::string &library)
{
    Canberra ca;
    ca_context *context = nullptr;
    std::unique_lock lock(state.mutex);
    for (;;) {
        state.wake.wait(lock, [&] { return state.stopping || !state.queue.empty(); });
        if (state.stopping)
            break;
        const std::string path = std::move(state.queue.front());
        state.queue.pop_front();
        lock.unlock();
        if (ca.load(library))
            playNow(ca, context, path);
        lock.lock();
        ++state.finished;
    }
    lock.unlock();
    if (context)
        ca.destroy(context);
    lock.lock();
    state.done = true;
    state.stopped.notify_all();
}

} // namespace

class SoundPlayer
{
public:
    explicit SoundPlayer(std::string library) : state_(std::make_shared<PlayerState>())
    {
        worker_ = std::thread([state = state_, library = std::move(library)] { runPlayer(*state, library); });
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

std::shared_ptr<SoundPlayer> startSoundPlayer(const std::string &library)
{
    return std::make_shared<SoundPlayer>(library);
}

int finishedPlays(const SoundPlayer &player) { return player.finished(); }

std::unique_ptr<Sound> loadResourceSound(const QString &resourceName, std::shared_ptr<SoundPlayer> player)
{
    QFile resource(QStringLiteral(":/vellary/") + resourceName);
    if (!player || !resource.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = resource.readAll();
    // The sound's file lives in the runtime folder, or in the temporary
    // folder where there is none.
    const QString runtime = runtimeDir();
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
