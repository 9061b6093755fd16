/*
 * Parses text-format BMFont files into page, glyph and kerning tables and caches the results. The
 * create call resolves the path, answers from the cache if it can, and otherwise reads the file
 * and passes its text on to init, which goes through it line by line. Each line is split into an
 * FntLine, and its keyword picks the branch that checks and stores the values. The common line has
 * to come before page and char lines, because it sets the page count that both are checked
 * against.
 */
#include "media/BMFontConfiguration.h"

#include <charconv>
#include <optional>
#include <unordered_map>

#include "base/Log.h"
#include "platform/FileUtils.h"

namespace engine {

namespace {

// The key=value pairs of one .fnt line after its leading keyword. Values may be quoted.
class FntLine {
public:
    // The keyword, keys and values are views into the given line, not copies, so an FntLine is
    // usable only while that text lives.
    explicit FntLine(std::string_view line) {
        std::size_t i = skipSpaces(line, 0);
        std::size_t keywordEnd = line.find_first_of(" \t", i);
        keyword_ =
            line.substr(i, keywordEnd == std::string_view::npos ? std::string_view::npos : keywordEnd - i);
        i = keywordEnd == std::string_view::npos ? line.size() : keywordEnd;
        while ((i = skipSpaces(line, i)) < line.size()) {
            // Everything up to the next equals sign is taken as the key, so a trailing word
            // without one makes the line malformed.
            std::size_t equals = line.find('=', i);
            if (equals == std::string_view::npos) {
                malformed_ = true;
                return;
            }
            std::string_view key = line.substr(i, equals - i);
            std::size_t valueStart = equals + 1;
            std::string_view value;
            // A quoted value runs to the next quote and may hold spaces: face="My Font" gives My
            // Font. An unquoted one ends at the next space or tab and may be empty.
            if (valueStart < line.size() && line[valueStart] == '"') {
                std::size_t close = line.find('"', valueStart + 1);
                if (close == std::string_view::npos) {
                    malformed_ = true;
                    return;
                }
                value = line.substr(valueStart + 1, close - valueStart - 1);
                i = close + 1;
            } else {
                std::size_t end = line.find_first_of(" \t", valueStart);
                if (end == std::string_view::npos) end = line.size();
                value = line.substr(valueStart, end - valueStart);
                i = end;
            }
            // A blank inside the key means that a stray word came before it: in "x 5 y=3" the key
            // would read "x 5 y".
            if (key.empty() || key.find_first_of(" \t") != std::string_view::npos) {
                malformed_ = true;
                return;
            }
            // When a key is repeated on a line, the last value wins.
            values_[key] = value;
        }
    }

    std::string_view keyword() const { return keyword_; }
    bool isMalformed() const { return malformed_; }
    std::optional<std::string_view> text(std::string_view key) const {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    // The integer value of a key; none when missing or not a whole number.
    std::optional<int> integer(std::string_view key) const {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        int value = 0;
        auto [end, error] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
        // from_chars stops at the first character it can't use, so "12px" parses as 12 but leaves
        // the end pointer short and is rejected. A number too large for int is reported through
        // the error code.
        if (error != std::errc() || end != it->second.data() + it->second.size()) return std::nullopt;
        return value;
    }

private:
    static std::size_t skipSpaces(std::string_view s, std::size_t i) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        return i;
    }

    std::string_view keyword_;
    std::unordered_map<std::string_view, std::string_view> values_;
    bool malformed_ = false;
};

// Keeps the trailing slash so that a file name can be appended directly: "fonts/ui/a.fnt" gives
// "fonts/ui/". A path without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// BMFont keeps a glyph's page number in one byte; a larger count is a damaged file, and trusting
// it would reserve one file name per declared page.
constexpr int kMaxPages = 256;

// Keyed by resolved full path. The RefPtr values keep the autoreleased configurations alive
// between calls.
std::unordered_map<std::string, RefPtr<BMFontConfiguration>>& configurationCache() {
    static std::unordered_map<std::string, RefPtr<BMFontConfiguration>> cache;
    return cache;
}

}  // namespace

BMFontConfiguration* BMFontConfiguration::createWithString(std::string_view text,
                                                           const std::string& fntFile) {
    return makeAutoreleased<BMFontConfiguration>(text, fntFile);
}

bool BMFontConfiguration::init(std::string_view text, const std::string& fntFile) {
    const std::string directory = directoryOf(fntFile);
    // Until a common line is read, -1 makes the page test of a char line fail even for page 0, so
    // glyphs can't precede it.
    int declaredPages = -1;
    bool haveCommon = false;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // After the last line this is one past the text's size, which ends the loop.
        start = end + 1;
        ++lineNumber;

        FntLine line(raw);
        // Blank lines are skipped, but they have already been counted, so the line numbers in the
        // log match the file.
        if (line.keyword().empty()) continue;
        if (line.isMalformed()) {
            WW_ASSERT_FAIL("%s: malformed line %d", fntFile.c_str(), lineNumber);
            return false;
        }
        const std::string_view keyword = line.keyword();
        if (keyword == "info") {
            faceName_ = std::string(line.text("face").value_or(""));
            fontSize_ = line.integer("size").value_or(0);
        } else if (keyword == "common") {
            auto lineHeight = line.integer("lineHeight");
            auto base = line.integer("base");
            auto pages = line.integer("pages");
            if (!lineHeight || *lineHeight <= 0 || !base || !pages || *pages < 1 || *pages > kMaxPages) {
                WW_ASSERT_FAIL("%s: bad common line %d", fntFile.c_str(), lineNumber);
                return false;
            }
            lineHeight_ = *lineHeight;
            base_ = *base;
            scaleW_ = line.integer("scaleW").value_or(0);
            scaleH_ = line.integer("scaleH").value_or(0);
            declaredPages = *pages;
            // One empty slot per declared page. A slot that is still empty after the last line
            // marks a page that was never named.
            pageFiles_.assign(static_cast<std::size_t>(declaredPages), std::string());
            haveCommon = true;
        } else if (keyword == "page") {
            auto id = line.integer("id");
            auto file = line.text("file");
            if (!haveCommon || !id || *id < 0 || *id >= declaredPages || !file || file->empty()) {
                WW_ASSERT_FAIL("%s: bad page line %d", fntFile.c_str(), lineNumber);
                return false;
            }
            pageFiles_[static_cast<std::size_t>(*id)] = directory + std::string(*file);
        } else if (keyword == "chars" || keyword == "kernings") {
            // Counts only; the entries that follow are what counts.
        } else if (keyword == "char") {
            auto id = line.integer("id");
            auto x = line.integer("x"), y = line.integer("y");
            auto width = line.integer("width"), height = line.integer("height");
            auto xOffset = line.integer("xoffset"), yOffset = line.integer("yoffset");
            auto xAdvance = line.integer("xadvance");
            // Unlike the other glyph fields, the page may be left out and then counts as 0.
            int page = line.integer("page").value_or(0);
            if (!id || *id < 0 || !x || !y || !width || !height || *width < 0 || *height < 0 || !xOffset ||
                !yOffset || !xAdvance || page < 0 || page >= declaredPages) {
                WW_ASSERT_FAIL("%s: bad char line %d", fntFile.c_str(), lineNumber);
                return false;
            }
            // A second char line with the same id overwrites the first glyph.
            BMFontGlyphDef& glyph = glyphs_[static_cast<uint32_t>(*id)];
            glyph.id = static_cast<uint32_t>(*id);
            glyph.rect = Rect(float(*x), float(*y), float(*width), float(*height));
            glyph.xOffset = *xOffset;
            glyph.yOffset = *yOffset;
            glyph.xAdvance = *xAdvance;
            glyph.page = page;
        } else if (keyword == "kerning") {
            auto first = line.integer("first"), second = line.integer("second"),
                 amount = line.integer("amount");
            if (!first || !second || !amount || *first < 0 || *second < 0) {
                WW_ASSERT_FAIL("%s: bad kerning line %d", fntFile.c_str(), lineNumber);
                return false;
            }
            // Zero amounts aren't stored: getKerning already answers 0 for an unknown pair, and a
            // font with only zero amounts keeps hasKerning false.
            if (*amount != 0) kernings_[kerningKey(uint32_t(*first), uint32_t(*second))] = *amount;
        } else {
            WW_ASSERT_FAIL("%s: unknown line %d", fntFile.c_str(), lineNumber);
            return false;
        }
    }
    if (!haveCommon) {
        WW_ASSERT_FAIL("%s: no common line", fntFile.c_str());
        return false;
    }
    // This can only be checked after the whole text is read, since page lines may come in any
    // order after the common line.
    for (std::size_t page = 0; page < pageFiles_.size(); ++page) {
        if (pageFiles_[page].empty()) {
            WW_ASSERT_FAIL("%s: page %zu is missing", fntFile.c_str(), page);
            return false;
        }
    }
    return true;
}

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
    FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        WW_ASSERT_FAIL("bitmap font %s not found", fntFile.c_str());
        return nullptr;
    }
    auto& cache = configurationCache();
    // The lookup uses the full path, so different names that resolve to the same file share one
    // configuration.
    if (auto it = cache.find(fullPath); it != cache.end()) return it->second.get();

    const std::string text = files.getStringFromFile(fullPath);
    // The name as given, not the full path, is passed on, so the page paths stay relative in the
    // same way as the font's own name. The configuration copies the strings it keeps, as this text
    // is gone on return.
    BMFontConfiguration* configuration = createWithString(text, fntFile);
    if (!configuration) return nullptr;
    for (const std::string& page : configuration->getPageFiles()) {
        // The page images are checked before the configuration is cached, so a font with a missing
        // image leaves no entry and the next call reads it again.
        if (!files.isFileExist(page)) {
            WW_ASSERT_FAIL("%s: page image %s not found", fntFile.c_str(), page.c_str());
            return nullptr;
        }
    }
    cache[fullPath] = configuration;
    return configuration;
}

void BMFontConfiguration::removeFromCache(const std::string& fntFile) {
    // If the file no longer resolves, the name itself is tried as the key, which matches when the
    // caller passes the full path it was cached under.
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(fntFile);
    configurationCache().erase(fullPath.empty() ? fntFile : fullPath);
}

// Drops the cache's references only; a configuration held by another RefPtr lives on, and the next
// create reads its file anew.
void BMFontConfiguration::purgeCachedData() {
    configurationCache().clear();
}

}  // namespace engine
