/*
 * Ends object lifetimes: release() deletes at zero, and drain() performs the releases the pool
 * postponed.
 */
#include "base/Ref.h"

#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::release() {
    assert(referenceCount_ > 0);
    if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> drained;
    // Emptied first, since a destructor run below may autorelease and grow objects_ during the
    // loop.
    drained.swap(objects_);
    for (Ref* object : drained) object->release();
}

}  // namespace engine
