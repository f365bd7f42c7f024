#pragma once
#include <string>
#include <vector>

#include "InputEvent.h"

namespace engine {

/// Touches and keys to replay, each stamped with the frame (from 1) in which it happens.
/// The file is a JSON array of {"frame": N, "kind": "down"|"move"|"up"|"tap"|"key_down"|"key_up"|"key",
/// "x": px, "y": px, "finger": id, "key": "f"}; x and y are pixels from the bottom left.
/// "tap" is a down in its frame and an up in the next; "key" a press and a release likewise.
class InputScript {
public:
    /// Reads a script file; on failure returns false and names the file and the entry in error.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, const std::string& sourceName, std::string& error);
    /// Appends the events of this frame.
    void EventsForFrame(long frame, std::vector<InputEvent>& out) const;
    long lastFrame() const;

private:
    struct Timed {
        long frame;
        InputEvent event;
    };
    std::vector<Timed> events_;
};

}  // namespace engine
