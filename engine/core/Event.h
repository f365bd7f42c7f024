#pragma once
#include <functional>
#include <vector>

namespace engine {

/// A list of callbacks that a template binds and code invokes, like an editor-wired event.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    void AddListener(Handler h) { handlers_.push_back(std::move(h)); }
    void RemoveAllListeners() { handlers_.clear(); }
    /// Calls every listener in the order added; a listener added meanwhile waits for next time.
    void Invoke(Args... args) const {
        auto copy = handlers_;
        for (auto& h : copy)
            if (h) h(args...);
    }
    size_t listenerCount() const { return handlers_.size(); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace engine
