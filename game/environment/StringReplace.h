#pragma once
// Renames child objects once, before the first frame: every active object under this one
// (itself included) whose name contains `from` gets each occurrence replaced by `to`. Lets a
// template copied from another keep its objects' names consistent without editing each one.
#include <string>

#include "engine/core/Component.h"

using engine::Component;

class StringReplace : public Component {
public:
    /// (editor) The text to find; must not be empty.
    std::string from;
    /// (editor) What replaces it.
    std::string to;
    /// (editor) Renaming while the settings are edited; there is no editor here, so nothing
    /// reads it.
    bool update = false;

    /// The one renaming pass.
    void Start() override;

    /// Replaces every occurrence of `from` in `text` with `to`, left to right, never rescanning
    /// what was inserted. `from` must not be empty.
    static std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);
};
