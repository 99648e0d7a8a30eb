/*
 * Picks one of the available language codes for the user's ordered wishes. Both sides go through
 * Parse, so "pt-BR" and "pt_BR.UTF-8" compare equal as pt, br. Each wish is tried against all
 * codes, first with its region and then without, before the next wish gets its turn.
 */
#include "core/texts/LanguageChoice.h"

#include <algorithm>
#include <vector>

namespace kelvane {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A tag split into its language, script and region, lower case: "zh-Hant-TW" is zh, hant, tw.
struct Tag {
    std::string language;
    std::string script;
    std::string region;
};

Tag Parse(std::string_view text) {
    // Encoding and modifier of a POSIX locale name: "de_DE.UTF-8", "de_DE@euro".
    text = text.substr(0, text.find_first_of(".@"));
    Tag tag;
    std::size_t part = 0;
    std::size_t at = 0;
    // The bound is inclusive so that an empty text still makes one round; after the last piece
    // `at` is one past the size and ends the loop.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find_first_of("-_", at), text.size());
        std::string piece;
        for (char c : text.substr(at, end - at)) piece += Lower(c);
        if (part == 0) {
            tag.language = piece;
        } else if (piece.size() == 4 && tag.script.empty() && tag.region.empty()) {
            tag.script = piece;
        } else if ((piece.size() == 2 || piece.size() == 3) && tag.region.empty()) {
            tag.region = piece;
        }
        ++part;
        at = end + 1;
    }
    return tag;
}

// The script outranks the region: zh-Hans-TW is not Traditional, though zh-TW is. Plain zh is not
// either.
bool Traditional(const Tag& tag) {
    if (tag.language != "zh") return false;
    if (!tag.script.empty()) return tag.script == "hant";
    return tag.region == "tw" || tag.region == "hk" || tag.region == "mo";
}

}  // namespace

std::optional<std::string> ChooseLanguage(std::span<const std::string> preferred,
                                          std::span<const std::string_view> available) {
    std::vector<Tag> offered;
    offered.reserve(available.size());
    for (std::string_view code : available) offered.push_back(Parse(code));

    for (const std::string& wish : preferred) {
        const Tag want = Parse(wish);
        if (want.language.empty()) continue;
        if (want.language == "en" || want.language == "c" || want.language == "posix") return std::nullopt;
        for (std::size_t i = 0; i < offered.size(); ++i) {
            if (offered[i].language == want.language && offered[i].region == want.region &&
                Traditional(offered[i]) == Traditional(want)) {
                // `offered` runs parallel to `available`, so the code goes back in its original
                // spelling, which FindCompiledLanguage compares exactly.
                return std::string(available[i]);
            }
        }
        // Here the region no longer counts, but the script still does: zh-HK passes over zh_CN and
        // takes zh_TW. Among several matches the first available wins.
        for (std::size_t i = 0; i < offered.size(); ++i) {
            if (offered[i].language == want.language && Traditional(offered[i]) == Traditional(want)) {
                return std::string(available[i]);
            }
        }
    }
    return std::nullopt;
}

}  // namespace kelvane
