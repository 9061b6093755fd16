#pragma once

#include <string>

namespace ww {

// Posting to social networks through the platform's share sheet.
class SharingService {
public:
    virtual ~SharingService() = default;

    // `imagePath` may be empty.
    virtual void share(const std::string& text, const std::string& imagePath) = 0;

    // The process-wide service: the desktop one until another is installed.
    static SharingService& getInstance();
    // Not owned; nullptr goes back to the desktop service.
    static void setInstance(SharingService* service);
};

}  // namespace ww
