#pragma once
// What the platform's browser opener may be handed. An address reaches it from a settings file
// or the environment, and the opener (xdg-open, the browser) acts on whatever scheme it gets:
// a file: address could show any file of the machine, other schemes start other programs. So
// only http and https addresses open, and file addresses of regular files inside one folder
// (the game's assets, for the shipped privacy page). Schemes compare without case.
#include <string>

namespace engine {

class OpenableAddress {
public:
    OpenableAddress() = delete;

    /// The scheme in lower case ("https" for "HTTPS://x"), or "" when the text has none.
    static std::string Scheme(const std::string& url);
    /// True when url may be opened; `opened` is the address to hand on (the scheme in lower
    /// case; for a file, the file's real path after every link is followed). Otherwise false
    /// with why ("is not an http, https or file address", "names a file outside ...").
    /// filesFolder is the one folder file addresses may point into ("" refuses every file).
    static bool Check(const std::string& url, const std::string& filesFolder, std::string& opened, std::string& why);
};

}  // namespace engine
