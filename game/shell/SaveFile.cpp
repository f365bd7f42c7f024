/*
 * Converts the game's progress to and from one fixed binary layout, that of .NET's binary
 * formatter, and does the file work around it. Encode writes the constants and kMembers through
 * Writer, then the values; Decode walks the same sequence through Reader and accepts no deviation.
 * Read checks the file's kind and size before decoding, and Write passes the encoded bytes to
 * WriteBytes, which Records uses as well. KeepAside renames a file that could not be used, so that
 * a later write does not replace it. Encode and Decode must change together, since each spells out
 * the order of the fields itself.
 */
#include "SaveFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/platform/DataFolder.h"

using engine::PersistDataFolder;
using engine::ReplaceFile;

namespace {

// These texts are part of the file. Decode compares them byte for byte, so changing one makes
// existing saves unreadable, and a change of length also breaks the size check at the end of
// Encode.
constexpr std::string_view kLibraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kClassName = "StandardAssets.Data";
// The header and the class record both carry the root id. The library id is given in the library
// record and repeated at the end of the class description, which ties the class to that library.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kMemberCount = 10;

// Record type bytes.
constexpr uint8_t kHeader = 0, kClassWithMembersAndTypes = 5, kLibrary = 12, kObjectNull = 10, kMessageEnd = 11;
// Binary type bytes, and primitive type bytes.
constexpr uint8_t kPrimitive = 0, kSystemClass = 3, kBoolean = 1, kInt32 = 8;

#define VALTORIS_CORLIB "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
// The type names are longer than 127 characters, so their length prefix takes two bytes, unlike
// the other strings here.
constexpr std::string_view kSkinsType = "System.Collections.Generic.Dictionary`2[[System.String, " VALTORIS_CORLIB
                                        "],[System.Boolean, " VALTORIS_CORLIB "]]";
constexpr std::string_view kSelectType = "System.Collections.Generic.Dictionary`2[[System.String, " VALTORIS_CORLIB
                                         "],[System.String, " VALTORIS_CORLIB "]]";
constexpr std::string_view kWatchType =
    "System.Collections.Generic.Dictionary`2[[System.String, " VALTORIS_CORLIB "],[System.Int32, " VALTORIS_CORLIB "]]";
#undef VALTORIS_CORLIB

enum class Kind { Bool, Int, Dictionary };
struct Member {
    std::string_view name;
    Kind kind;
    std::string_view typeName;  // dictionaries only
};
// The order is the file's order: names, binary types and type details are each written in one pass
// over this table. The values are not driven by it, so a new or moved entry also needs its line in
// Encode and Decode. An entry missing from the list would still compile and leave an empty name at
// the end.
constexpr std::array<Member, kMemberCount> kMembers{{
    {"privacyPolicyAccepted", Kind::Bool, {}},
    {"currentLevel", Kind::Int, {}},
    {"allLevels", Kind::Int, {}},
    {"money", Kind::Int, {}},
    {"skins", Kind::Dictionary, kSkinsType},
    {"select", Kind::Dictionary, kSelectType},
    {"watch", Kind::Dictionary, kWatchType},
    {"soundOn", Kind::Bool, {}},
    {"hapticOn", Kind::Bool, {}},
    {"firstStart", Kind::Bool, {}},
}};

// Fills a buffer of fixed size from the front. It keeps a reference to the buffer, which must
// outlive it.
class Writer {
public:
    explicit Writer(SaveFile::Bytes& out) : out_(out) {}
    // at() checks the position, so output that is too long fails here rather than running past the
    // buffer.
    void Byte(uint8_t b) { out_.at(pos_++) = b; }
    // Lowest byte first, whatever the machine's own order: 1 becomes 01 00 00 00 and -1 becomes FF
    // FF FF FF. The shifts work on the unsigned copy.
    void Int32(int32_t v) {
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(u >> (8 * i)));
    }
    // The length goes first, seven bits per byte from the lowest, with the top bit set while more
    // follow. The skins type name has 227 characters: 227 & 0x7f is 99, sent as E3 with the top
    // bit, then 227 >> 7 is 1, sent as 01. An empty string still writes one zero byte, because the
    // loop tests at its end.
    void String(std::string_view s) {
        auto n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7f;
            n >>= 7;
            Byte(n ? (b | 0x80) : b);
        } while (n);
        for (char c : s) Byte(static_cast<uint8_t>(c));
    }
    size_t position() const { return pos_; }

private:
    SaveFile::Bytes& out_;
    size_t pos_ = 0;
};

// Reads with a bounds check on every byte; the first mismatch stops the parse and names what
// was expected where.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

    bool Byte(uint8_t& v, std::string_view what) {
        if (pos_ >= size_) return Fail(what, "ends early");
        v = bytes_[pos_++];
        return true;
    }
    bool ExpectByte(uint8_t expected, std::string_view what) {
        // Remembered before reading, so the error names where the value starts and not the byte
        // after it.
        size_t at = pos_;
        uint8_t v = 0;
        if (!Byte(v, what)) return false;
        if (v != expected)
            return FailAt(at, what, "is " + std::to_string(v) + ", expected " + std::to_string(expected));
        return true;
    }
    bool Int32(int32_t& v, std::string_view what) {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b = 0;
            if (!Byte(b, what)) return false;
            u |= static_cast<uint32_t>(b) << (8 * i);
        }
        v = static_cast<int32_t>(u);
        return true;
    }
    bool ExpectInt32(int32_t expected, std::string_view what) {
        size_t at = pos_;
        int32_t v = 0;
        if (!Int32(v, what)) return false;
        if (v != expected)
            return FailAt(at, what, "is " + std::to_string(v) + ", expected " + std::to_string(expected));
        return true;
    }
    bool Bool(bool& v, std::string_view what) {
        size_t at = pos_;
        uint8_t b = 0;
        if (!Byte(b, what)) return false;
        // Only 0 and 1 pass. With the shortest-form lengths this means that a file Decode accepts
        // comes out of Encode with the same bytes.
        if (b > 1) return FailAt(at, what, "is " + std::to_string(b) + ", not a bool");
        v = b == 1;
        return true;
    }
    /// A length-prefixed string that must equal `expected`, its length in the shortest form.
    bool ExpectString(std::string_view expected, std::string_view what) {
        size_t at = pos_;
        uint32_t length = 0;
        // Undoes Writer::String: E3 01 gives 99 + (1 << 7) = 227. A sixth length byte is refused,
        // and so is a zero byte after the first, since 70 written as C6 00 would be a second
        // spelling of the same length.
        for (int shift = 0;; shift += 7) {
            uint8_t b = 0;
            if (shift > 28 || !Byte(b, what)) return FailAt(at, what, "has a broken length");
            if (shift > 0 && b == 0) return FailAt(at, what, "has a padded length");
            length |= static_cast<uint32_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) break;
        }
        if (length != expected.size())
            return FailAt(at, what,
                          "has length " + std::to_string(length) + ", expected " + std::to_string(expected.size()));
        // Needed before memcmp, which has no bounds check of its own. The subtraction cannot wrap
        // because pos_ never passes size_.
        if (size_ - pos_ < length) return Fail(what, "ends early");
        if (std::memcmp(bytes_ + pos_, expected.data(), length) != 0) return FailAt(at, what, "differs");
        pos_ += length;
        return true;
    }
    bool AtEnd() {
        if (pos_ != size_)
            return FailAt(pos_, "end of stream", "is followed by " + std::to_string(size_ - pos_) + " more bytes");
        return true;
    }
    const std::string& error() const { return error_; }

private:
    bool Fail(std::string_view what, const std::string& how) { return FailAt(pos_, what, how); }
    // Returns false, so a check can report and fail in one statement, and the && chains in Decode
    // stop with this text in place.
    bool FailAt(size_t at, std::string_view what, const std::string& how) {
        error_ = std::string(what) + " at byte " + std::to_string(at) + " " + how;
        return false;
    }
    const uint8_t* bytes_;
    size_t size_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

SaveFile::Bytes SaveFile::Encode(const Data& data) {
    Bytes out{};
    Writer w(out);
    w.Byte(kHeader);
    w.Int32(kRootId);
    w.Int32(-1);  // header id
    w.Int32(1);   // major version
    w.Int32(0);   // minor version

    w.Byte(kLibrary);
    w.Int32(kLibraryId);
    w.String(kLibraryName);

    w.Byte(kClassWithMembersAndTypes);
    w.Int32(kRootId);
    w.String(kClassName);
    w.Int32(kMemberCount);
    for (const Member& m : kMembers) w.String(m.name);
    for (const Member& m : kMembers) w.Byte(m.kind == Kind::Dictionary ? kSystemClass : kPrimitive);
    // What follows depends on the kind: a dictionary gives its full type name as a string, a
    // primitive a single type byte.
    for (const Member& m : kMembers) {
        if (m.kind == Kind::Dictionary)
            w.String(m.typeName);
        else
            w.Byte(m.kind == Kind::Bool ? kBoolean : kInt32);
    }
    w.Int32(kLibraryId);

    // The values, in the order of kMembers and without names or tags. Only their position tells
    // them apart.
    w.Byte(data.privacyPolicyAccepted ? 1 : 0);
    w.Int32(data.currentLevel);
    w.Int32(data.allLevels);
    w.Int32(data.money);
    // The dictionaries skins, select and watch are written as null; Decode refuses anything else
    // in their place.
    for (int i = 0; i < 3; ++i) w.Byte(kObjectNull);
    w.Byte(data.soundOn ? 1 : 0);
    w.Byte(data.hapticOn ? 1 : 0);
    w.Byte(data.firstStart ? 1 : 0);
    w.Byte(kMessageEnd);
    // The layout has no variable part; anything else is a change to the constants above.
    if (w.position() != Size) std::abort();
    return out;
}

bool SaveFile::Decode(const uint8_t* bytes, size_t size, Data& out, std::string& error) {
    Reader r(bytes, size);
    // Each step moves the reader forward, so the order here is the layout itself. The first
    // mismatch ends the chain, and the loops below are skipped because they test ok.
    bool ok = r.ExpectByte(kHeader, "header record type") && r.ExpectInt32(kRootId, "header root id") &&
              r.ExpectInt32(-1, "header id") && r.ExpectInt32(1, "header major version") &&
              r.ExpectInt32(0, "header minor version") && r.ExpectByte(kLibrary, "library record type") &&
              r.ExpectInt32(kLibraryId, "library id") && r.ExpectString(kLibraryName, "library name") &&
              r.ExpectByte(kClassWithMembersAndTypes, "class record type") &&
              r.ExpectInt32(kRootId, "class object id") && r.ExpectString(kClassName, "class name") &&
              r.ExpectInt32(kMemberCount, "member count");
    for (size_t i = 0; ok && i < kMembers.size(); ++i)
        ok = r.ExpectString(kMembers[i].name, "member name " + std::string(kMembers[i].name));
    for (size_t i = 0; ok && i < kMembers.size(); ++i)
        ok = r.ExpectByte(kMembers[i].kind == Kind::Dictionary ? kSystemClass : kPrimitive,
                          "binary type of " + std::string(kMembers[i].name));
    for (size_t i = 0; ok && i < kMembers.size(); ++i) {
        const Member& m = kMembers[i];
        if (m.kind == Kind::Dictionary)
            ok = r.ExpectString(m.typeName, "type name of " + std::string(m.name));
        else
            ok = r.ExpectByte(m.kind == Kind::Bool ? kBoolean : kInt32, "primitive type of " + std::string(m.name));
    }
    ok = ok && r.ExpectInt32(kLibraryId, "class library id");

    // Decoded into a local first, so a file that fails at its last byte still leaves out
    // unchanged.
    Data d;
    ok = ok && r.Bool(d.privacyPolicyAccepted, "privacyPolicyAccepted") && r.Int32(d.currentLevel, "currentLevel") &&
         r.Int32(d.allLevels, "allLevels") && r.Int32(d.money, "money") &&
         r.ExpectByte(kObjectNull, "skins (null expected)") && r.ExpectByte(kObjectNull, "select (null expected)") &&
         r.ExpectByte(kObjectNull, "watch (null expected)") && r.Bool(d.soundOn, "soundOn") &&
         r.Bool(d.hapticOn, "hapticOn") && r.Bool(d.firstStart, "firstStart") &&
         r.ExpectByte(kMessageEnd, "message end") && r.AtEnd();
    if (!ok) {
        error = r.error();
        return false;
    }
    out = d;
    return true;
}

SaveFile::ReadResult SaveFile::Read(const std::string& path, Data& out, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    // Tested before ec, because looking up a missing file may set ec too. In the other order a
    // first start could count as a failed read.
    if (st.type() == fs::file_type::not_found) return ReadResult::NoFile;
    if (ec || !fs::is_regular_file(st)) {
        error = "not a regular file";
        return ReadResult::Failed;
    }
    uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        error = "size unknown (" + ec.message() + ")";
        return ReadResult::Failed;
    }
    // The layout has one possible length, so a wrong size is refused before the file is opened,
    // and the fixed buffer below holds all of it.
    if (size != Size) {
        error = "size is " + std::to_string(size) + " bytes, expected " + std::to_string(Size);
        return ReadResult::Failed;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot be opened (" + std::string(std::strerror(errno)) + ")";
        return ReadResult::Failed;
    }
    Bytes bytes{};
    size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // The size was taken earlier, so the file may have shrunk or the read may have failed since.
    if (got != Size) {
        error = "read " + std::to_string(got) + " of " + std::to_string(Size) + " bytes";
        return ReadResult::Failed;
    }
    return Decode(bytes.data(), got, out, error) ? ReadResult::Loaded : ReadResult::Failed;
}

bool SaveFile::Write(const std::string& path, const Data& data, std::string& error) {
    const Bytes bytes = Encode(data);
    return WriteBytes(path, bytes.data(), bytes.size(), error);
}

bool SaveFile::WriteBytes(const std::string& path, const uint8_t* data, size_t size, std::string& error) {
    if (!ReplaceFile(path, data, size, error)) return false;
    // Runs only after the replacement succeeded, as it does after the rename in KeepAside. Its
    // outcome is not part of the result.
    PersistDataFolder();
    return true;
}

// Returns the new name, or an empty string when the file is still at its old path. SA::Hide::Load
// then refuses further saves.
std::string SaveFile::KeepAside(const std::string& path) {
    namespace fs = std::filesystem;
    // Another game's file stays where it is: that game may still read or rewrite it.
    if (!engine::DataFolderWritesRefused().empty()) return "";
    // Tries "<path>.unreadable", then "-2" up to "-100" at its end, so files set aside earlier
    // keep their names.
    for (int n = 1; n <= 100; ++n) {
        std::string aside = path + ".unreadable";
        if (n > 1) {
            aside += '-';
            aside += std::to_string(n);
        }
        std::error_code ec;
        // A name that exists or cannot be checked is passed over, since rename may replace an
        // existing file.
        if (fs::exists(aside, ec) || ec) continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0) {
            PersistDataFolder();
            return aside;
        }
        // A failed rename ends the search; no further name is tried.
        return "";
    }
    return "";
}
