#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kelvane {

// A text of the translators' files, by its English text (UTF-8).
struct CompiledMsgid {
    std::string_view english;
    bool plural = false;
};

// One language's texts, compiled into the program: texts[i] translates msgids[i] of its
// catalogue, in UTF-8; empty where the language has none. The forms of a plural text are
// joined by NUL characters. A program that carries many languages keeps them packed instead
// (LZNT1, po/lznt1.py): `packed` unpacks to `unpackedSize` bytes, the texts in msgids' order,
// each ended by kPackedTextEnd, and `texts` is empty until a program unpacks them.
struct CompiledLanguage {
    std::string_view code;  // as the .po file is named: "de", "pt_BR"
    unsigned long pluralCount = 2;
    // The language's Plural-Forms expression, compiled: the form of a number, as gettext
    // evaluates it (unsigned long, as gettext's n is). It may name a form beyond pluralCount.
    unsigned long (*pluralForm)(unsigned long n) = nullptr;
    std::span<const std::string_view> texts;
    std::string_view packed;
    std::uint32_t unpackedSize = 0;
};

inline constexpr char kPackedTextEnd = '\x1e';

struct CompiledCatalogue {
    std::span<const CompiledMsgid> msgids;  // sorted by their bytes
    std::span<const CompiledLanguage> languages;
};

// Every language the program carries; written at build time from po/*.po.
CompiledCatalogue CompiledCatalogues();

}  // namespace kelvane
