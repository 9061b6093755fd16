#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/Ref.h"
#include "media/Texture2D.h"

namespace engine {

// Every texture the program loads goes through here, keyed by the full path FileUtils resolves
// (so a relative path finds, and removes, the texture the cache has). The cache holds one
// reference per texture; sprites and frames hold their own, so removing a texture that is
// still shown only drops the cache's reference.
//
// Asynchronous loads read and decode on one worker thread; their callbacks run on the main
// thread (through the director's scheduler) in a later frame than the request, in request
// order, and always come: with nullptr when the file is missing or broken.
class TextureCache {
public:
    using AsyncCallback = std::function<void(Texture2D* texture)>;
    // Told of every texture the cache creates (sync, async, sprite-sheet and atlas pages).
    using LoadListener = std::function<void(Texture2D* texture, const std::string& fullPath)>;

    static TextureCache& getInstance();

    // Sync load with the default pixel format (or the given one). nullptr, with a log line, when
    // the file is missing or cannot be decoded. A cached texture is returned as it is.
    Texture2D* addImage(const std::string& path);
    Texture2D* addImage(const std::string& path, PixelFormat format);
    // The format is captured now, so changing the default before the load finishes has no effect.
    void addImageAsync(const std::string& path, AsyncCallback callback);
    void addImageAsync(const std::string& path, AsyncCallback callback, PixelFormat format);
    // Caches a texture made elsewhere under `key` (retained; the listener is told).
    Texture2D* addTexture(Texture2D* texture, const std::string& key);

    Texture2D* getTextureForKey(const std::string& path) const;
    // The key a path is cached under.
    std::string keyForPath(const std::string& path) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& path);
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    std::size_t getTextureCount() const { return textures_.size(); }
    // One line per texture and a total, for the log.
    std::string getCachedTextureInfo() const;

    void setDefaultAlphaPixelFormat(PixelFormat format) { defaultFormat_ = format; }
    PixelFormat getDefaultAlphaPixelFormat() const { return defaultFormat_; }

    // One slot: setting a listener replaces the previous one; nullptr clears it.
    void setLoadListener(LoadListener listener) { loadListener_ = std::move(listener); }
    bool hasLoadListener() const { return bool(loadListener_); }

    // Requests whose callback has not run yet.
    std::size_t getPendingAsyncCount() const;

    // Decode asynchronous requests on the calling thread when they are made, instead of on the
    // worker. Their callbacks still come in the next frame, so a headless run with a fixed frame
    // time loads in the same number of frames whatever the machine's speed.
    void setDecodeOnRequest(bool enabled) { decodeOnRequest_ = enabled; }
    bool isDecodeOnRequest() const { return decodeOnRequest_; }

private:
    struct AsyncRequest;

    TextureCache() = default;
    Texture2D* insert(Texture2D* texture, const std::string& key);
    Texture2D* loadSync(const std::string& fullPath, const std::string& pathForLog, PixelFormat format);
    void startWorkerIfNeeded();
    void workerLoop();
    void completeReadyRequests();

    std::map<std::string, RefPtr<Texture2D>> textures_;
    PixelFormat defaultFormat_ = PixelFormat::RGBA8888;
    LoadListener loadListener_;
    bool decodeOnRequest_ = false;

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::deque<std::shared_ptr<AsyncRequest>> workQueue_;  // waiting for the worker
    std::deque<std::shared_ptr<AsyncRequest>> pending_;    // in request order, until called back
    std::thread worker_;
};

}  // namespace engine
