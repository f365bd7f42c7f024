/*
 * Checks byte strings against the UTF-8 rules and replaces what breaks them. SequenceLength judges
 * one position, IsValid and Valid step through a text by its result, and Repair applies both to
 * the strings and keys of a JSON tree. Strings that are already valid are left unwritten there.
 */
#include "Utf8.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

namespace {
// Length of the well-formed sequence starting at text[i], or 0 when the byte there starts none.
size_t SequenceLength(std::string_view text, size_t i) {
    auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = at(i);
    if (c < 0x80) return 1;
    size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    // C0 and C1 could only start overlong forms and 80 to BF are continuation bytes, so these and
    // F5 upward fall through to 0. ED must be tested before the wider E1 to EF range, or its
    // narrower second byte would be lost.
    if (c >= 0xC2 && c <= 0xDF)
        need = 1;
    else if (c == 0xE0)
        need = 2, lo = 0xA0;
    else if (c == 0xED)
        need = 2, hi = 0x9F;  // no UTF-16 surrogates
    else if (c >= 0xE1 && c <= 0xEF)
        need = 2;
    else if (c == 0xF0)
        need = 3, lo = 0x90;
    else if (c == 0xF4)
        need = 3, hi = 0x8F;  // nothing above U+10FFFF
    else if (c >= 0xF1 && c <= 0xF3)
        need = 3;
    else
        return 0;
    if (i + need >= text.size()) return 0;  // cut off at the end
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (size_t k = 2; k <= need; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return need + 1;
}
}  // namespace

bool Utf8::IsValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Utf8::Valid(std::string_view text) {
    if (IsValid(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        size_t n = SequenceLength(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Skips one byte, not the whole broken sequence: E2 82 41 gives two replacements and
            // then A.
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

void Utf8::Repair(nlohmann::json& value) {
    // An explicit stack: a value can arrive from anywhere and be nested however deep.
    std::vector<nlohmann::json*> todo{&value};
    while (!todo.empty()) {
        nlohmann::json* v = todo.back();
        todo.pop_back();
        if (v->is_string()) {
            auto& s = v->get_ref<std::string&>();
            if (!IsValid(s)) s = Valid(s);
        } else if (v->is_array()) {
            for (auto& e : *v) todo.push_back(&e);
        } else if (v->is_object()) {
            bool keysValid = true;
            for (auto it = v->begin(); it != v->end(); ++it) keysValid = keysValid && IsValid(it.key());
            if (!keysValid) {
                // Keys can't be changed in place, so the object is rebuilt; if two repaired keys
                // coincide, the later value replaces the earlier.
                nlohmann::json repaired = nlohmann::json::object();
                for (auto it = v->begin(); it != v->end(); ++it) repaired[Valid(it.key())] = std::move(it.value());
                *v = std::move(repaired);
            }
            // Children are queued only now, because pointers taken before the rebuild would refer
            // to moved-from values.
            for (auto& e : *v) todo.push_back(&e);
        }
    }
}

}  // namespace engine
