#pragma once

#include "base/Ref.h"

namespace testsupport {

// Tells when it is destroyed, to see whether a callback's captures or a schedule's owner
// outlive the call.
class LifetimeProbe : public engine::Ref {
public:
    explicit LifetimeProbe(bool& destroyed) : destroyed_(destroyed) {}
    ~LifetimeProbe() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

}  // namespace testsupport
