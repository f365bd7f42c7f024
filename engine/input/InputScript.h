#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "InputEvent.h"

namespace engine {

/// Touches and keys to replay, each stamped with the frame (from 1) in which it happens.
/// The file is a JSON array of {"frame": N, "kind": "down"|"move"|"up"|"tap"|"key_down"|"key_up"|"key",
/// "x": px, "y": px, "finger": id, "key": "f"}; x and y are pixels from the bottom left.
/// "tap" is a down in its frame and an up in the next; "key" a press and a release likewise.
/// Every field has one type and one range; an entry that breaks either refuses the whole script
/// with the entry's index and the field, so a typo never turns into a silently different replay.
class InputScript {
public:
    /// Largest script file read: an hour of play with an event in every frame fits many times over.
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;
    /// Latest frame a script may name (a bit over 19 days of 60 fps).
    static constexpr long kMaxFrame = 100000000;
    /// Fingers are numbered 0 to kMaxFinger.
    static constexpr int kMaxFinger = 9;

    /// A script for a window of width x height pixels: x must lie in [0, width] and y in
    /// [0, height]. Zero for either leaves that axis unchecked beyond being finite.
    explicit InputScript(int width = 0, int height = 0) : width_(width), height_(height) {}

    /// Reads a script file; on failure returns false and names the file and the entry in error.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, const std::string& sourceName, std::string& error);
    /// Appends the events of this frame, in the order the file gives them.
    void EventsForFrame(long frame, std::vector<InputEvent>& out) const;
    long lastFrame() const;

private:
    struct Timed {
        long frame;
        InputEvent event;
    };
    int width_ = 0, height_ = 0;
    std::vector<Timed> events_;  // sorted by frame, stable
};

}  // namespace engine
