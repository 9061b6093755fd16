#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/InputQueue.h"

namespace shell {

// Writes the input a run dispatched as a --script file: one frame-stamped line per touch or key,
// so that replaying it with the same seed feeds the game the same input on the same frames.
//
// Call order: record() from the input queue's observer with the number of the frame being run;
// save() once at the end of the run. Keys without a script name are left out.
class InputRecorder {
public:
    void record(long frame, const engine::InputQueue::Item& item);
    const std::vector<std::string>& getLines() const { return lines_; }
    // False when the file cannot be written. The script ends with a quit before `quitFrame`, so
    // that a replay stops where the recorded run stopped.
    bool save(const std::string& path, long quitFrame) const;

    // "frame 12 down 512.5 384" and the like; "" for a key the script cannot name.
    static std::string formatLine(long frame, const engine::InputQueue::Item& item);
    static std::string keyName(engine::KeyCode code);

private:
    std::vector<std::string> lines_;
};

}  // namespace shell
