/*
 * Decides whether an address may be opened and, if so, in what form. Check screens the raw text,
 * splits off the scheme, and accepts web addresses on their form alone. A file address is
 * unescaped, resolved on disk and compared with the permitted folder. The opened string is written
 * only on success and the reason only on refusal.
 */
#include "OpenableAddress.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/core/Utf8.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded; false for a broken escape or an escaped NUL or slash, which would let
// the path say something other than it shows.
bool Unescape(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // Both digits must be present: "%4" at the end of the text is refused.
        if (i + 2 >= in.size()) return false;
        int hi = HexValue(in[i + 1]), lo = HexValue(in[i + 2]);
        if (hi < 0 || lo < 0) return false;
        char c = static_cast<char>(hi * 16 + lo);
        if (c == '\0' || c == '/') return false;
        out += c;
        i += 2;
    }
    return true;
}

// Compares whole path components, so /game/assets2/a is not inside /game/assets, though the text
// begins alike.
bool Inside(const fs::path& file, const fs::path& folder) {
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty()) continue;  // a trailing separator
        if (f == file.end() || *f != *d) return false;
    }
    // Something must remain after the folder's own components, so the folder itself does not count
    // as inside.
    return f != file.end();
}
}  // namespace

std::string OpenableAddress::Scheme(const std::string& url) {
    // scheme = letter *( letter / digit / "+" / "-" / "." ) ":"
    size_t colon = url.find(':');
    // The cast matters because isalpha is undefined for negative char values.
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

bool OpenableAddress::Check(const std::string& url, const std::string& filesFolder, std::string& opened,
                            std::string& why) {
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) {
            why = "holds control characters";
            return false;
        }
    if (!Utf8::IsValid(url)) {
        why = "is not valid UTF-8";
        return false;
    }
    const std::string scheme = Scheme(url);
    // The scheme has the same length in lower case, so this skips it and the colon, leaving
    // "//host/..." for a web address.
    const std::string rest = scheme.empty() ? url : url.substr(scheme.size() + 1);
    if (scheme == "http" || scheme == "https") {
        if (rest.rfind("//", 0) != 0 || rest.size() <= 2) {
            why = "is not a web address (expected " + scheme + "://host/...)";
            return false;
        }
        opened = scheme + ":" + rest;
        return true;
    }
    if (scheme != "file") {
        why = "is not an http, https or file address";
        return false;
    }
    // file:///abs/path or file://localhost/abs/path; nothing on another host.
    std::string path;
    // Both forms keep the slash that starts the path: "///a/b" loses two characters and
    // "//localhost/a" loses eleven, giving "/a/b" and "/a".
    if (rest.rfind("///", 0) == 0)
        path = rest.substr(2);
    else if (rest.rfind("//localhost/", 0) == 0)
        path = rest.substr(11);
    else {
        why = "is not a local file address (expected file:///path)";
        return false;
    }
    // Query and fragment are cut before unescaping, so an escaped %3F or %23 stays part of the
    // file name.
    path = path.substr(0, path.find_first_of("?#"));
    std::string decoded;
    if (!Unescape(path, decoded)) {
        why = "holds a broken %-escape";
        return false;
    }
    // An empty folder setting turns off file addresses only; web addresses have already returned.
    if (filesFolder.empty()) {
        why = "is a file address, and no folder of files may be opened";
        return false;
    }
    std::error_code ec;
    // canonical resolves symbolic links and "..", and fails for a missing file, so the folder test
    // below judges the real target rather than the spelling.
    fs::path file = fs::canonical(decoded, ec);
    if (ec) {
        why = "names a file that cannot be found (" + ec.message() + ")";
        return false;
    }
    // Resolved the same way, or a link in the folder's own path would make the components differ.
    fs::path folder = fs::canonical(filesFolder, ec);
    if (ec || !Inside(file, folder)) {
        why = "names a file outside the game's assets folder";
        return false;
    }
    // A directory inside the folder passes the test above and is refused here.
    if (!fs::is_regular_file(file, ec)) {
        why = "names something that is not a file";
        return false;
    }
    opened = "file://" + file.generic_string();
    return true;
}

}  // namespace engine
