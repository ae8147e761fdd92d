// PrefScan: checks JSON text and splits an object into its members as raw text, without building
// a tree, so that the preference file can be read member by member: one value this build cannot
// take (a number no double holds, nesting 100000 deep) is kept as it was written while the rest
// loads. Nesting costs heap, never stack. The syntax is RFC 8259's (bytes that are not UTF-8
// inside a string are let through, for the member reader to keep that one value), a leading
// byte order mark allowed, as the JSON library reads it.
// Depends on: nothing but the standard library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PrefMember {
    std::string_view key;   // the key as written, quotes and escapes included
    std::string_view value; // the value as written, without the white space around it
};

// Checks that `text` holds one JSON value and nothing else. When it is an object its members are
// appended to `members` in file order; `isObject` tells which. On bad syntax returns false with
// `problem` naming the byte where it goes wrong.
bool ScanJson(std::string_view text, bool& isObject, std::vector<PrefMember>& members,
              std::string& problem);

} // namespace engine
