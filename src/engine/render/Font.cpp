#include "engine/render/Font.h"

#include "engine/core/FileRead.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_MODULE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

// The face as FreeType reads it from the font's bytes (which FontFace keeps for its lifetime).
struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Distance fields take most of a millisecond each to work out and the first screen needs a few
// dozen: they are kept in a file per font (named by a hash of the font's bytes) in the user's
// cache folder, one record per field, appended as fields are made. A record that does not read
// back whole (a cut file, another version) ends the reading; the field is then made again.
class FontFace::FieldCache {
public:
    explicit FieldCache(const std::vector<uint8_t>& fontBytes) {
        const std::string folder = Folder();
        // Without a folder `path_` stays empty, and the fields are kept in memory for this run
        // only.
        if (folder.empty()) return;
        uint64_t hash = 1469598103934665603ull; // FNV-1a, eight bytes at a time
        size_t i = 0;
        // A 20-byte input is hashed as two whole words and then four single bytes. memcpy is used
        // because the data need not be aligned for a 64-bit read.
        for (; i + 8 <= fontBytes.size(); i += 8) {
            uint64_t word;
            std::memcpy(&word, fontBytes.data() + i, 8);
            hash = (hash ^ word) * 1099511628211ull;
        }
        for (; i < fontBytes.size(); ++i)
            hash = (hash ^ fontBytes[i]) * 1099511628211ull;
        char name[64];
        std::snprintf(name, sizeof name, "/glyphs-%016llx-%zu.bin",
                      static_cast<unsigned long long>(hash), fontBytes.size());
        path_ = folder + name;
        Read();
    }

    // The size is matched by its exact bits, so em sizes 32 and 32.5 have separate fields. The
    // pointer leads into the map; MakeField copies the field out at once.
    const GlyphField* Find(uint32_t codepoint, float em, int spread) const {
        auto it = fields_.find(Key{codepoint, Bits(em), spread});
        return it == fields_.end() ? nullptr : &it->second;
    }

    void Keep(uint32_t codepoint, float em, int spread, const GlyphField& field) {
        const Key key{codepoint, Bits(em), spread};
        fields_[key] = field;
        if (path_.empty() || field.width > kLargest || field.height > kLargest) return;
        // The file stays within what its reader takes: past that, fields are made each run.
        const size_t recordBytes = kHeadWords * sizeof(int32_t) + field.values.size();
        if (written_ + recordBytes > FileCap(FileKind::GlyphCache)) return;
        written_ += recordBytes;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
        const int32_t head[kHeadWords] = {static_cast<int32_t>(kMagic),
                                          static_cast<int32_t>(codepoint),
                                          static_cast<int32_t>(key.em),
                                          spread,
                                          field.width,
                                          field.height,
                                          field.left,
                                          field.top};
        std::vector<uint8_t> record(sizeof head);
        std::memcpy(record.data(), head, sizeof head);
        record.insert(record.end(), field.values.begin(), field.values.end());
        // One write of the whole record to the end of the file: runs side by side interleave
        // whole records, never parts of them.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return;
        [[maybe_unused]] const ssize_t written = ::write(fd, record.data(), record.size());
        ::close(fd);
    }

private:
    static constexpr uint32_t kMagic = 0x46475753; // "SWGF", and the record layout's version
    static constexpr int kHeadWords = 8;
    static constexpr int kLargest = 1024; // texels a side; anything bigger is not a glyph of ours
    struct Key {
        // `em` holds the bits of a float, which makes comparing and hashing exact.
        uint32_t codepoint, em;
        int spread;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            // For codepoint 0x41, em 32.0 (bits 0x42000000) and spread 8 the hashed value is
            // 0x414A000000. Different keys may share a value; operator== tells them apart.
            return std::hash<uint64_t>()((uint64_t{k.codepoint} << 32) ^ k.em ^
                                         (uint64_t(k.spread) << 24));
        }
    };

    static uint32_t Bits(float f) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        return b;
    }

    static std::string Folder() {
        // A relative or empty variable is passed over, since the path must begin with a slash; the
        // next choice is then tried.
        if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
            return std::string(cache) + "/shardwick";
        if (const char* home = std::getenv("HOME"); home && *home == '/')
            return std::string(home) + "/.cache/shardwick";
        return {};
    }

    void Read() {
        const FileBytes file = ReadBoundedFile(path_, FileKind::GlyphCache);
        if (file.missing()) return;
        if (!file.ok()) {
            path_.clear(); // not ours to read, nor to grow
            return;
        }
        written_ = Parse(file.bytes, fields_);
        // What follows a record that does not read back would never be read: the file is cut
        // there, and the fields made again are appended after the good ones.
        std::error_code ec;
        if (written_ < file.bytes.size()) std::filesystem::resize_file(path_, written_, ec);
    }

public:
    using FieldMap = std::unordered_map<Key, GlyphField, KeyHash>;
    // Takes the whole records at the start of `bytes` into `into`; returns the bytes they span.
    static size_t Parse(std::string_view bytes, FieldMap& into) {
        size_t at = 0;
        while (at < bytes.size()) {
            int32_t head[kHeadWords];
            if (bytes.size() - at < sizeof head) break;
            std::memcpy(head, bytes.data() + at, sizeof head);
            const int w = head[4], h = head[5];
            if (static_cast<uint32_t>(head[0]) != kMagic || w < 0 || h < 0 || w > kLargest ||
                h > kLargest)
                break;
            const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
            if (size > bytes.size() - at - sizeof head) break;
            GlyphField field;
            field.width = w;
            field.height = h;
            field.left = head[6];
            field.top = head[7];
            const auto* values = reinterpret_cast<const uint8_t*>(bytes.data()) + at + sizeof head;
            field.values.assign(values, values + size);
            at += sizeof head + size;
            into.try_emplace(
                Key{static_cast<uint32_t>(head[1]), static_cast<uint32_t>(head[2]), head[3]},
                std::move(field));
        }
        return at;
    }

private:
    std::string path_;
    size_t written_ = 0; // bytes of the file: read at the start, appended since
    std::unordered_map<Key, GlyphField, KeyHash> fields_;
};

// Defined here because destroying the owned Impl and FieldCache needs their complete types.
FontFace::~FontFace() = default;

size_t FontFace::ReadableFieldCacheBytes(std::string_view bytes, size_t* fields) {
    FieldCache::FieldMap read;
    const size_t good = FieldCache::Parse(bytes, read);
    if (fields) *fields = read.size();
    return good;
}

bool FontFace::Open(const std::string& path) {
    // The whole file in one read: a font is hundreds of kilobytes.
    const FileBytes file = ReadBoundedFile(path, FileKind::Font);
    if (!file.ok() || file.bytes.empty()) return false;
    return OpenMemory(std::vector<uint8_t>(file.bytes.begin(), file.bytes.end()));
}

bool FontFace::OpenMemory(std::vector<uint8_t> bytes) {
    bytes_ = std::move(bytes);
    impl_ = std::make_unique<Impl>();
    if (bytes_.empty() || FT_Init_FreeType(&impl_->library) != 0) return false;
    if (FT_New_Memory_Face(impl_->library, bytes_.data(), static_cast<FT_Long>(bytes_.size()), 0,
                           &impl_->face) != 0)
        return false;
    const FT_Face face = impl_->face;
    // Only outline fonts make distance fields; a bitmap font or a broken em size is no font here.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return false;
    unitsPerEm_ = static_cast<float>(face->units_per_EM);
    ascent_ = static_cast<float>(face->ascender);
    descent_ = static_cast<float>(face->descender);
    lineGap_ = static_cast<float>(std::max(0, face->height - (face->ascender - face->descender)));
    return true;
}

std::unique_ptr<FontFace> FontFace::FromMemory(std::vector<uint8_t> bytes) {
    auto face = std::unique_ptr<FontFace>(new FontFace());
    if (!face->OpenMemory(std::move(bytes))) return nullptr;
    return face;
}

FontFace* FontFace::Get(bool bold) {
    struct Slot {
        std::unique_ptr<FontFace> face;
        bool tried = false;
    };
    static Slot slots[2];
    Slot& slot = slots[bold ? 1 : 0];
    if (slot.tried) return slot.face.get();
    slot.tried = true;
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    auto face = std::unique_ptr<FontFace>(new FontFace());
    // The source tree carries the fonts; the installed game reads Debian's copy of the same
    // files (fonts-dejavu-core), which also serves an asset folder without them.
    const std::string system = "/usr/share/fonts/truetype/dejavu/";
    for (const std::string& path : {AssetRoot() + "/fonts/" + file, system + file}) {
        if (face->Open(path)) {
            slot.face = std::move(face);
            return slot.face.get();
        }
        face = std::unique_ptr<FontFace>(new FontFace());
    }
    Log::Warn(logtag::kRender, std::string("cannot open the font ") + file + " in " + AssetRoot() +
                                   "/fonts or " + system + "; labels are not drawn");
    return nullptr;
}

int FontFace::GlyphIndex(uint32_t codepoint) {
    auto it = glyphIndex_.find(codepoint);
    if (it != glyphIndex_.end()) return it->second;
    int index = static_cast<int>(FT_Get_Char_Index(impl_->face, codepoint));
    if (index == 0 && codepoint != 0xFFFD)
        index = static_cast<int>(FT_Get_Char_Index(impl_->face, 0xFFFD));
    glyphIndex_[codepoint] = index;
    return index;
}

float FontFace::Advance(uint32_t codepoint, float pixelSize) {
    auto it = advance_.find(codepoint);
    if (it == advance_.end()) {
        FT_Fixed advance = 0; // font units, unscaled
        if (FT_Get_Advance(impl_->face, static_cast<FT_UInt>(GlyphIndex(codepoint)),
                           FT_LOAD_NO_SCALE, &advance) != 0)
            advance = 0;
        it = advance_.emplace(codepoint, static_cast<float>(advance)).first;
    }
    return it->second * Scale(pixelSize);
}

float FontFace::Kerning(uint32_t left, uint32_t right, float pixelSize) {
    if (!FT_HAS_KERNING(impl_->face)) return 0.0f;
    FT_Vector delta{};
    if (FT_Get_Kerning(impl_->face, static_cast<FT_UInt>(GlyphIndex(left)),
                       static_cast<FT_UInt>(GlyphIndex(right)), FT_KERNING_UNSCALED, &delta) != 0)
        return 0.0f;
    return static_cast<float>(delta.x) * Scale(pixelSize);
}

// Measures the text as a single line: nothing is wrapped, and trailing spaces count. "AV" is the
// advance of A, plus the kerning of the pair, plus the advance of V.
float FontFace::Measure(std::string_view utf8, float pixelSize) {
    float width = 0;
    uint32_t previous = 0;
    for (uint32_t c : DecodeUtf8(utf8)) {
        if (previous) width += Kerning(previous, c, pixelSize);
        width += Advance(c, pixelSize);
        previous = c;
    }
    return width;
}

FontFace::GlyphField FontFace::MakeField(uint32_t codepoint, float emPixels, int spread) const {
    // Made on the first request, so a font used only for measuring never hashes its bytes or reads
    // the cache file.
    if (!fields_) fields_ = std::make_unique<FieldCache>(bytes_);
    if (const GlyphField* kept = fields_->Find(codepoint, emPixels, spread)) return *kept;
    GlyphField g = MakeFieldNow(codepoint, emPixels, spread);
    fields_->Keep(codepoint, emPixels, spread, g);
    return g;
}

FontFace::GlyphField FontFace::MakeFieldNow(uint32_t codepoint, float emPixels, int spread) const {
    GlyphField g;
    const int glyph = const_cast<FontFace*>(this)->GlyphIndex(codepoint);
    // FreeType's distance fields: the edge at 128, inside above it, `spread` pixels either side
    // over the whole range, and the field reaching `spread` pixels beyond the outline's box.
    const FT_Face face = impl_->face;
    FT_Int spreadPixels = std::clamp(spread, 2, 32);
    if (FT_Property_Set(impl_->library, "sdf", "spread", &spreadPixels) != 0) return g;
    const auto size =
        static_cast<FT_F26Dot6>(std::lround(std::clamp(emPixels, 1.0f, 2048.0f) * 64));
    if (FT_Set_Char_Size(face, 0, size, 72, 72) != 0) return g;
    if (FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
            0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_contours <= 0)
        return g;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) != 0) return g;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    g.left = face->glyph->bitmap_left;
    g.top = -face->glyph->bitmap_top;
    g.values.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    for (int row = 0; row < g.height; ++row) {
        const unsigned char* from = bitmap.pitch >= 0
                                        ? bitmap.buffer + row * bitmap.pitch
                                        : bitmap.buffer + (g.height - 1 - row) * -bitmap.pitch;
        std::memcpy(g.values.data() + static_cast<size_t>(row) * static_cast<size_t>(g.width), from,
                    static_cast<size_t>(g.width));
    }
    return g;
}

// Bytes that do not decode become U+FFFD instead of failing the whole text. The bytes C3 A9 give
// 0x03, then (0x03 << 6) | 0x29 = 0xE9.
std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            // A continuation byte with no lead before it, or a byte from 0xF8 up, cannot begin a
            // sequence.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the loop below from reading past the end of the text.
        if (i + static_cast<size_t>(extra) >= text.size()) { // cut off at the end
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so what follows gets its own chance: E2 41 42 decodes
            // to U+FFFD, A, B.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {

struct Line {
    size_t first = 0, last = 0; // codepoints [first, last)
    float width = 0;
};

// Breaks one paragraph (no newlines) into lines no wider than `maxWidth` where spaces allow.
void BreakParagraph(FontFace& face, const std::vector<uint32_t>& cps, size_t begin, size_t end,
                    float size, float maxWidth, std::vector<Line>& lines) {
    // With glyphs 10 wide, no kerning and a limit of 50, "abc def gh" breaks at the first e, where
    // the width would be 60. The line "abc" is stored with width 30, "d" is measured again as 10,
    // and the loop goes on to give "def" and "gh".
    size_t lineStart = begin;
    float width = 0;             // of the line so far
    size_t lastSpace = SIZE_MAX; // a break opportunity in the current line
    float widthAtSpace = 0;
    uint32_t previous = 0;
    for (size_t i = begin; i < end; ++i) {
        const uint32_t c = cps[i];
        float advance = face.Advance(c, size) + (previous ? face.Kerning(previous, c, size) : 0.0f);
        // A space never causes a break itself; it records where the line could end and how wide it
        // was before the space. A word with no space before it on its line runs past the limit
        // unbroken.
        if (c == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        } else if (width + advance > maxWidth && lastSpace != SIZE_MAX && lastSpace > lineStart) {
            lines.push_back({lineStart, lastSpace, widthAtSpace});
            lineStart = lastSpace + 1;
            lastSpace = SIZE_MAX;
            // Re-measure what moved to the new line.
            width = 0;
            previous = 0;
            for (size_t k = lineStart; k < i; ++k) {
                width += face.Advance(cps[k], size) +
                         (previous ? face.Kerning(previous, cps[k], size) : 0.0f);
                previous = cps[k];
            }
            // The character may now be the first of its line, in which case the kerning with its
            // old neighbour no longer applies.
            advance = face.Advance(c, size) + (previous ? face.Kerning(previous, c, size) : 0.0f);
        }
        width += advance;
        previous = c;
    }
    // Trailing spaces do not count towards the line's width for alignment.
    size_t last = end;
    float trimmed = width;
    while (last > lineStart && cps[last - 1] == ' ') {
        --last;
        trimmed -= face.Advance(' ', size);
    }
    // This runs for an empty paragraph too, which yields a line of width 0 and so keeps its height
    // in the block.
    lines.push_back({lineStart, last, std::max(trimmed, 0.0f)});
}

} // namespace

TextBlock LayOutText(std::string_view utf8, float pixelSize, bool bold, const Rect& r,
                     Alignment alignment) {
    TextBlock block;
    FontFace* face = FontFace::Get(bold);
    if (!face || pixelSize <= 0.0f || utf8.empty()) return block;
    const std::vector<uint32_t> cps = DecodeUtf8(utf8);

    std::vector<Line> lines;
    size_t start = 0;
    // Runs one step past the last codepoint so that the final paragraph is laid out as well.
    // "a\n\nb" gives three lines, the middle one empty.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == '\n') {
            size_t end = i;
            // Text with "\r\n" line ends must not carry the carriage return along as a glyph.
            if (end > start && cps[end - 1] == '\r') --end;
            BreakParagraph(*face, cps, start, end, pixelSize, std::max(r.width, 1.0f), lines);
            start = i + 1;
        }
    }

    const float lineHeight = face->LineHeight(pixelSize);
    const float ascent = face->Ascent(pixelSize);
    const glm::vec2 align = AlignmentFactor(alignment); // x across, y up
    block.lines = static_cast<int>(lines.size());
    // In a rectangle at y 100 and 60 high, a block 40 high starts at 100, 110 or 120 for upper,
    // middle or lower. A block taller than the rectangle overhangs it, equally on both sides when
    // centred.
    block.height = lineHeight * static_cast<float>(lines.size());
    // Vertical: upper (1) puts the block's top at the rectangle's top, lower (0) its bottom at
    // the bottom, middle centres it.
    const float top = r.y + (r.height - block.height) * (1.0f - align.y);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        block.width = std::max(block.width, line.width);
        float x = r.x + (r.width - line.width) * align.x;
        const float baseline = top + lineHeight * static_cast<float>(l) + ascent;
        // Starts anew on each line, as the measuring in BreakParagraph does, so there is no
        // kerning across a line break.
        uint32_t previous = 0;
        for (size_t i = line.first; i < line.last; ++i) {
            const uint32_t c = cps[i];
            if (previous) x += face->Kerning(previous, c, pixelSize);
            block.glyphs.push_back({c, x, baseline});
            x += face->Advance(c, pixelSize);
            previous = c;
        }
    }
    return block;
}

} // namespace engine
