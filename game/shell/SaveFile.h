#pragma once
// The save file: one MS-NRBF stream holding one Data record, exactly Size bytes. We write and
// read it with our own code. Every value in the record has a fixed width, so the whole layout
// is fixed: the reader accepts exactly it and refuses anything else, naming the part at fault.
//
// Files are replaced, never rewritten in place: a save goes to a temporary file beside the old
// one and is renamed over it, so a crash or a full disk mid-save leaves the previous save whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Data.h"

class SaveFile {
public:
    static constexpr size_t Size = 945;
    using Bytes = std::array<uint8_t, Size>;

    /// The stream for the record; the dictionaries are written as null whatever they hold.
    static Bytes Encode(const Data& data);
    /// Parses a stream. On failure returns false, leaves `out` untouched and names the field.
    static bool Decode(const uint8_t* bytes, size_t size, Data& out, std::string& error);

    enum class ReadResult { NoFile, Loaded, Failed };
    /// Reads the file at path into `out`, touching `out` only on success. A file of any size
    /// other than Size fails without being read; at most Size bytes are ever read.
    static ReadResult Read(const std::string& path, Data& out, std::string& error);
    /// Writes the record to a temporary file of its own beside path (never through a link),
    /// flushes it to disk and renames it over path. On failure the old file is left as it was
    /// and `error` names the file and the system's reason.
    static bool Write(const std::string& path, const Data& data, std::string& error);
    /// The same for any bytes: every small file of the data folder is written this one way.
    static bool WriteBytes(const std::string& path, const uint8_t* data, size_t size, std::string& error);
    /// Renames an unreadable file to path + ".unreadable" (or ".unreadable-2", ... when that is
    /// taken) so that no later save overwrites it. Returns the new path, or "" when it failed.
    static std::string KeepAside(const std::string& path);
};
