#pragma once

#include <string>

#include "core/Platform.h"

namespace shell {

// Writes an RGBA8 image as a PNG file. False when the image is empty or the file cannot be written.
bool writePng(const std::string& path, const Image& image);

}  // namespace shell
