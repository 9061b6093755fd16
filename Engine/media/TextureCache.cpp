/*
 * Loads each image file once and shares the resulting texture under its full path. Synchronous
 * calls look in the map, then read, decode and insert at once. Asynchronous requests queue in
 * pending_ in request order while one worker thread decodes from workQueue_; completeReadyRequests
 * then creates the textures and runs the callbacks on the main thread. The mutex guards the two
 * queues and the decoded results. The texture map has no lock, so code that touches it must stay
 * on the main thread.
 */
#include "media/TextureCache.h"

#include <fstream>
#include <iterator>

#include "base/Log.h"
#include "media/ImageDecoder.h"
#include "platform/FileUtils.h"
#include "scene/Director.h"

namespace engine {

// One asynchronous load. With the worker in use, both queues share ownership, so the request
// outlives its removal from either one.
struct TextureCache::AsyncRequest {
    std::string path;      // as requested
    std::string fullPath;  // "" when the file was not found
    PixelFormat format = PixelFormat::RGBA8888;
    AsyncCallback callback;
    uint64_t requestFrame = 0;
    // False when the file was not found or its texture was already cached at request time; the
    // worker then only marks the request as done.
    bool decodeNeeded = true;
    // Written by the worker, read on the main thread once `done` is set (both under the mutex).
    DecodedImage image;
    bool done = false;
};

TextureCache& TextureCache::getInstance() {
    // Never destroyed: the worker may still be waiting at exit, and textures released late must
    // find their cache.
    static TextureCache* instance = new TextureCache();
    return *instance;
}

std::string TextureCache::keyForPath(const std::string& path) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    // The fallback to the path as given lets textures added under invented keys, such as generated
    // ones, be found again.
    return full.empty() ? path : full;
}

Texture2D* TextureCache::insert(Texture2D* texture, const std::string& key) {
    // The path is set and the map filled before the listener runs, so a listener that queries the
    // cache already finds the texture. An existing entry with the same key is replaced.
    texture->setPath(key);
    textures_[key] = texture;
    if (loadListener_) {
        // A copy: the listener may replace itself.
        LoadListener listener = loadListener_;
        listener(texture, key);
    }
    return texture;
}

Texture2D* TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!WW_CHECK(texture, "null texture for '%s'", key.c_str())) return nullptr;
    return insert(texture, key);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    return addImage(path, defaultFormat_);
}

Texture2D* TextureCache::addImage(const std::string& path, PixelFormat format) {
    if (path.empty()) return nullptr;
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        WW_ASSERT_FAIL("texture file not found: '%s'", path.c_str());
        return nullptr;
    }
    // A hit returns the texture in the format it was first loaded with; `format` matters only on a
    // miss.
    if (auto it = textures_.find(fullPath); it != textures_.end()) return it->second.get();
    return loadSync(fullPath, path, format);
}

Texture2D* TextureCache::loadSync(const std::string& fullPath, const std::string& pathForLog,
                                  PixelFormat format) {
    std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(fullPath);
    Texture2D* texture = Texture2D::createWithImageData(bytes, format, pathForLog);
    return texture ? insert(texture, fullPath) : nullptr;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(keyForPath(path));
    // A second try with the raw name covers a key given to addTexture that also happens to resolve
    // to a file and so was turned into a full path.
    if (it == textures_.end()) it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& path) {
    if (textures_.erase(keyForPath(path)) == 0) textures_.erase(path);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means that only the cache holds the texture. Sprite frames hold references
        // too, so their pages stay.
        if (it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string info;
    std::size_t totalBytes = 0;
    for (const auto& [key, texture] : textures_) {
        const unsigned bpp = pixelFormatBitsPerPixel(texture->getPixelFormat());
        // An estimate for the requested format, not the memory held by the RGBA pixels: 256 x 256
        // in RGBA4444 gives 65536 * 16 / 8 = 131072 bytes, shown as 128 KB.
        const std::size_t bytes = std::size_t(texture->getPixelsWide()) * texture->getPixelsHigh() * bpp / 8;
        totalBytes += bytes;
        info += format("\"%s\" rc=%u %d x %d %s (%u bpp) => %zu KB\n", key.c_str(),
                       texture->getReferenceCount(), texture->getPixelsWide(), texture->getPixelsHigh(),
                       pixelFormatName(texture->getPixelFormat()), bpp, bytes / 1024);
    }
    info += format("TextureCache: %zu textures, %zu KB (%.2f MB)", textures_.size(), totalBytes / 1024,
                   totalBytes / (1024.0 * 1024.0));
    return info;
}

// --- Asynchronous loading -------------------------------------------------------------------

void TextureCache::addImageAsync(const std::string& path, AsyncCallback callback) {
    addImageAsync(path, std::move(callback), defaultFormat_);
}

void TextureCache::addImageAsync(const std::string& path, AsyncCallback callback, PixelFormat format) {
    auto request = std::make_shared<AsyncRequest>();
    request->path = path;
    request->fullPath = path.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(path);
    request->format = format;
    request->callback = std::move(callback);
    request->requestFrame = Director::getInstance().getTotalFrames();
    // Decided here because the worker must not look at textures_. Two requests for the same
    // uncached file may both decode; the second then finds the first one's texture on completion
    // and its own image is dropped.
    request->decodeNeeded = !request->fullPath.empty() && !textures_.count(request->fullPath);
    // Decodes on the calling thread, yet still delivers through pending_ and
    // completeReadyRequests, so callbacks keep the same order and timing as with the worker.
    if (decodeOnRequest_) {
        if (request->decodeNeeded) {
            std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(request->fullPath);
            request->image = decodeImage(bytes.data(), bytes.size());
        }
        request->done = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            pending_.push_back(request);
        }
        Director::getInstance().getScheduler().performFunctionInMainThread(
            [this] { completeReadyRequests(); });
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(request);
        workQueue_.push_back(request);
        startWorkerIfNeeded();
    }
    workAvailable_.notify_one();
}

std::size_t TextureCache::getPendingAsyncCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Includes finished requests whose callback has not started; a request leaves the queue just
    // before its callback runs.
    return pending_.size();
}

void TextureCache::startWorkerIfNeeded() {
    // The thread stays joinable once started and its loop has no exit, so a single worker serves
    // all requests.
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
}

void TextureCache::workerLoop() {
    for (;;) {
        std::shared_ptr<AsyncRequest> request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate handles spurious wakeups and also finds work that was queued before
            // the worker began to wait.
            workAvailable_.wait(lock, [this] { return !workQueue_.empty(); });
            request = workQueue_.front();
            workQueue_.pop_front();
        }
        // Reading and decoding happen without the lock, so the main thread can queue more requests
        // meanwhile.
        DecodedImage image;
        if (request->decodeNeeded) {
            // FileUtils is main-thread only; the full path was resolved at request time.
            std::ifstream in(request->fullPath, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            image = decodeImage(bytes.data(), bytes.size());
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            request->image = std::move(image);
            // Set last and under the lock: from here on the main thread owns the image and the
            // worker must not touch it.
            request->done = true;
        }
        Director::getInstance().getScheduler().performFunctionInMainThread(
            [this] { completeReadyRequests(); });
    }
}

// Calls back the finished requests at the front of the queue; a finished request behind an
// unfinished one waits for it, which keeps the callbacks in request order.
void TextureCache::completeReadyRequests() {
    // Read once for the whole run, so a request made by one of the callbacks below counts as this
    // frame's and cannot keep the loop going.
    const uint64_t frame = Director::getInstance().getTotalFrames();
    for (;;) {
        std::shared_ptr<AsyncRequest> request;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // No retry is needed here: the worker posts another call when it finishes the front
            // request.
            if (pending_.empty() || !pending_.front()->done) return;
            // A request made in frame 120 is held back during 120 and delivered in 121 at the
            // earliest, even if it is already decoded.
            if (pending_.front()->requestFrame >= frame) break;  // asked for in this frame
            request = pending_.front();
            // Popped under the lock, but the callback runs after the lock is released; a callback
            // that calls addImageAsync would otherwise lock the same mutex twice and hang.
            pending_.pop_front();
        }
        // Stays null when the file is missing or cannot be decoded; the callback still runs, so
        // callers must handle null.
        Texture2D* texture = nullptr;
        if (request->fullPath.empty()) {
            WW_ASSERT_FAIL("texture file not found: '%s'", request->path.c_str());
        } else if (auto it = textures_.find(request->fullPath); it != textures_.end()) {
            texture = it->second.get();
        } else if (!request->decodeNeeded) {
            // Was cached at request time and has been removed since.
            texture = loadSync(request->fullPath, request->path, request->format);
        } else if (!request->image.ok()) {
            WW_ASSERT_FAIL("cannot decode image '%s': %s", request->path.c_str(),
                           request->image.error.c_str());
        } else {
            DecodedImage& image = request->image;
            texture = Texture2D::createWithRGBA(std::move(image.pixels), image.width, image.height,
                                                request->format);
            if (texture) insert(texture, request->fullPath);
        }
        // Holds the texture until the callback returns, even if the callback removes it from the
        // cache.
        RefPtr<Texture2D> keepAlive(texture);
        if (request->callback) request->callback(texture);
    }
    // The front was requested in this frame: try again in the next one.
    Director::getInstance().getScheduler().performFunctionInMainThread([this] { completeReadyRequests(); });
}

}  // namespace engine
