#pragma once

#include <algorithm>
#include <vector>

namespace ww {

// Observers of a component, in order of registration. Listeners are not owned: each removes
// itself before it goes away.
template <class T>
class ListenersHolder {
public:
    virtual ~ListenersHolder() = default;

    // A listener already present is not added twice.
    void addListener(T* listener) {
        if (!listener || contains(listener)) return;
        listeners_.push_back(listener);
        didAddListener(listener);
    }

    void removeListener(T* listener) {
        auto found = std::find(listeners_.begin(), listeners_.end(), listener);
        if (found == listeners_.end()) return;
        listeners_.erase(found);
        didRemoveListener(listener);
    }

    // Calls `function` once per listener, in order. A listener removed by an earlier call is
    // skipped; one added during the walk waits for the next notification.
    template <class Function>
    void notifyListeners(Function&& function) {
        if (listeners_.empty()) return;
        const std::vector<T*> snapshot = listeners_;
        for (T* listener : snapshot)
            if (contains(listener)) function(listener);
    }

    bool contains(const T* listener) const {
        return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
    }
    const std::vector<T*>& getListeners() const { return listeners_; }

protected:
    virtual void didAddListener(T* /*listener*/) {}
    virtual void didRemoveListener(T* /*listener*/) {}

private:
    std::vector<T*> listeners_;
};

}  // namespace ww
