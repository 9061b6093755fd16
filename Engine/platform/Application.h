#pragma once

#include <string>

namespace engine {

// What the engine tells the game about the application's life.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // The drawing surface is ready; false aborts the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

// Questions the game asks the platform shell around it.
class ShellBridge {
public:
    virtual ~ShellBridge() = default;
    // A value of the shell's meta data ("resources_screen_size", ...); "" when the shell has none.
    virtual std::string getMetaDataValue(const std::string& key) = 0;

    // The process-wide bridge: a null bridge answering "" until the shell installs its own.
    static ShellBridge& getInstance();
    // Installs `bridge` (not owned; nullptr restores the null bridge).
    static void setInstance(ShellBridge* bridge);
};

class NullShellBridge : public ShellBridge {
public:
    std::string getMetaDataValue(const std::string&) override { return {}; }
};

}  // namespace engine
