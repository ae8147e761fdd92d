/*
 * Walks JSON text once from front to back with a single position, checking the syntax and cutting
 * the outermost object into slices of the input. ScanJson hands the text to a Scanner, whose Run
 * calls Value; Value loops over containers and hands keys and scalars to small recognisers. Each
 * recogniser starts at the current position, moves it past what it accepts and returns false at
 * the first mismatch. Nothing is decoded or converted: numbers and escapes are only checked for
 * form.
 */
#include "engine/prefs/PrefScan.h"

#include "engine/core/Utf8.h"

#include <cstdint>

namespace engine {
namespace {

// The members it yields are views into the scanned text, so that text must outlive them.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // Members found before a syntax error stay in `members`, so the result counts only when this
    // returns true. For `{"a":1,}` the scan stops at the closing brace and reports byte 7, counted
    // from 0.
    bool Run(bool& isObject, std::vector<PrefMember>& members, std::string& problem) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        SkipSpace();
        isObject = pos_ < text_.size() && text_[pos_] == '{';
        // Anything but white space after the value, such as a second value, fails the whole text.
        const bool ok = Value(isObject ? &members : nullptr) && (SkipSpace(), pos_ == text_.size());
        if (!ok) problem = "not valid JSON (at byte " + std::to_string(pos_) + ")";
        return ok;
    }

private:
    bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

    void SkipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    // One value, its containers followed with an explicit stack. Members of the outermost object
    // go to `members` when it is given.
    bool Value(std::vector<PrefMember>* members) {
        std::vector<char> open; // '{' or '[' per level
        std::string_view key;
        size_t memberStart = 0;
        // A value inside the outermost object is complete: it is that member's value.
        auto completed = [&] {
            // Depth 1 means directly inside the outermost object; deeper values are covered by the
            // slice of the member that holds them.
            if (members && open.size() == 1)
                members->push_back({key, text_.substr(memberStart, pos_ - memberStart)});
        };
        for (;;) {
            SkipSpace();
            // Set before a bracket is pushed and left alone at greater depth. In `{"a":[1,2]}` it
            // stays 5 until the array closes with pos_ at 10, which gives the slice `[1,2]`.
            if (open.size() == 1) memberStart = pos_;
            if (Peek('{') || Peek('[')) {
                const char c = text_[pos_++];
                open.push_back(c);
                SkipSpace();
                // Only a container just opened may close here. After a comma a key or value is
                // required, so `[1,]` fails.
                if (!Peek(c == '{' ? '}' : ']')) {
                    if (c == '{' && !Key(open.size() == 1 ? &key : nullptr)) return false;
                    continue;
                }
                ++pos_;
                open.pop_back();
            } else if (!Scalar()) {
                return false;
            }
            completed();
            // Close the containers this value ends, then go on to the next element or member.
            for (;;) {
                if (open.empty()) return true;
                SkipSpace();
                if (Peek(open.back() == '{' ? '}' : ']')) {
                    ++pos_;
                    open.pop_back();
                    completed();
                    continue;
                }
                if (!Peek(',')) return false;
                ++pos_;
                if (open.back() == '{' && !Key(open.size() == 1 ? &key : nullptr)) return false;
                break;
            }
        }
    }

    // `"key" :` at the current place.
    bool Key(std::string_view* key) {
        SkipSpace();
        const size_t start = pos_;
        if (!String()) return false;
        if (key) *key = text_.substr(start, pos_ - start);
        SkipSpace();
        if (!Peek(':')) return false;
        ++pos_;
        return true;
    }

    bool Scalar() {
        if (Peek('"')) return String();
        for (std::string_view word : {"true", "false", "null"})
            if (text_.substr(pos_, word.size()) == word) {
                pos_ += word.size();
                return true;
            }
        return Number();
    }

    bool Digits() {
        const size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
            ++pos_;
        return pos_ > start;
    }

    bool Number() {
        if (Peek('-')) ++pos_;
        // A leading zero stands alone: for `012` this accepts `0`, and Value then fails on the
        // `1`.
        if (Peek('0'))
            ++pos_;
        else if (!(pos_ < text_.size() && text_[pos_] >= '1' && text_[pos_] <= '9') || !Digits())
            return false;
        if (Peek('.')) {
            ++pos_;
            if (!Digits()) return false;
        }
        if (Peek('e') || Peek('E')) {
            ++pos_;
            if (Peek('+') || Peek('-')) ++pos_;
            if (!Digits()) return false;
        }
        return true;
    }

    // Four hex digits after "\u"; -1 when they are not.
    int Hex4() {
        // The subtraction is unsigned and relies on pos_ never passing the end.
        if (text_.size() - pos_ < 4) return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0) return -1;
            v = v * 16 + d;
        }
        return v;
    }

    bool Escape() {
        if (pos_ >= text_.size()) return false;
        const char c = text_[pos_++];
        if (c != 'u') return std::string_view("\"\\/bfnrt").find(c) != std::string_view::npos;
        const int unit = Hex4();
        if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
        if (unit < 0xD800 || unit > 0xDBFF) return true;
        // A high surrogate must be followed by a low one.
        if (text_.substr(pos_, 2) != "\\u") return false;
        pos_ += 2;
        const int low = Hex4();
        // A malformed second unit gives -1, which this range also rejects.
        return low >= 0xDC00 && low <= 0xDFFF;
    }

    // One UTF-8 sequence of two to four bytes.
    bool Utf8() {
        // Length 0 leaves pos_ in place, and String then steps over that one byte.
        const size_t length = Utf8SequenceLength(text_, pos_);
        pos_ += length;
        return length != 0;
    }

    bool String() {
        if (!Peek('"')) return false;
        ++pos_;
        while (pos_ < text_.size()) {
            // Where char is signed, bytes from 0x80 up would be negative and fail the control
            // character test below.
            const auto c = static_cast<uint8_t>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                ++pos_;
                if (!Escape()) return false;
            } else if (c >= 0x80) {
                // A byte that is no UTF-8 spoils only the value it is in: the member reader
                // keeps that value as written and reads the others.
                if (!Utf8()) ++pos_;
            } else {
                ++pos_;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

} // namespace

bool ScanJson(std::string_view text, bool& isObject, std::vector<PrefMember>& members,
              std::string& problem) {
    return Scanner(text).Run(isObject, members, problem);
}

} // namespace engine
