#pragma once

/// How the content is set up for this process.
struct ContentOptions {
    bool dev = false;      // development configuration: tuning panel and developer keys
};

/// Registers the scenes (0 loading, 1 game) and every template with the engine.
void RegisterContent(const ContentOptions& options);
