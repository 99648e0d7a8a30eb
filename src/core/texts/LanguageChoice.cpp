#include "core/texts/LanguageChoice.h"

#include <algorithm>
#include <cstddef>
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

// The region whose texts a region without its own reads, if the language has such a rule.
std::string_view ReadRegion(const Tag& tag) {
    if (tag.language == "pt") return tag.region.empty() || tag.region == "br" ? "br" : "pt";
    return {};
}

// The language whose texts the readers of `language` read where theirs are missing.
std::string_view ReadLanguage(std::string_view language) {
    if (language == "nn" || language == "no") return "nb";
    return {};
}

// The available language nearest to `want`, of its own language only; -1 where none is.
std::ptrdiff_t Nearest(const Tag& want, const std::vector<Tag>& offered) {
    const std::string_view readRegion = ReadRegion(want);
    // The better a match, the lower its rank: the same region, the region it reads, none, another.
    int bestRank = 4;
    std::ptrdiff_t best = -1;
    for (std::size_t i = 0; i < offered.size(); ++i) {
        const Tag& offer = offered[i];
        if (offer.language != want.language || Traditional(offer) != Traditional(want)) continue;
        const int rank = offer.region == want.region                       ? 0
                         : !readRegion.empty() && offer.region == readRegion ? 1
                         : offer.region.empty()                             ? 2
                                                                            : 3;
        if (rank < bestRank) {
            bestRank = rank;
            best = static_cast<std::ptrdiff_t>(i);
        }
    }
    return best;
}

}  // namespace

LanguageChoice ChooseLanguageFrom(std::span<const std::string> preferred,
                                  std::span<const std::string_view> available) {
    std::vector<Tag> offered;
    offered.reserve(available.size());
    for (std::string_view code : available) offered.push_back(Parse(code));

    for (std::size_t p = 0; p < preferred.size(); ++p) {
        Tag want = Parse(preferred[p]);
        if (want.language.empty()) continue;
        if (want.language == "en" || want.language == "c" || want.language == "posix") return {std::nullopt, p};
        std::ptrdiff_t found = Nearest(want, offered);
        if (found < 0 && !ReadLanguage(want.language).empty()) {
            want.language = ReadLanguage(want.language);
            found = Nearest(want, offered);
        }
        if (found >= 0) return {std::string(available[static_cast<std::size_t>(found)]), p};
    }
    return {std::nullopt, preferred.size()};
}

std::optional<std::string> ChooseLanguage(std::span<const std::string> preferred,
                                          std::span<const std::string_view> available) {
    return ChooseLanguageFrom(preferred, available).language;
}

}  // namespace kelvane
