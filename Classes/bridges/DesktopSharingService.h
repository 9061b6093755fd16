#pragma once

#include "bridges/SharingService.h"

namespace ww {

// The desktop has no share sheet: the request is only logged.
class DesktopSharingService : public SharingService {
public:
    void share(const std::string& text, const std::string& imagePath) override;
};

}  // namespace ww
