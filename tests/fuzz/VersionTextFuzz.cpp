// Any version number, control text and value through the version line and the placeholder rule.
// Input: the four 16-bit parts of the version, a byte of flags (1: the version resource cannot
// be read), the value's length (a byte) and its 16-bit code units, then the control text's
// 16-bit code units.
#include <cstdint>
#include <optional>
#include <string>

#include "core/texts/VersionText.h"
#include "core/shared/Placeholder.h"
#include "tests/fuzz/FuzzSupport.h"
#include "windows/dialog/VersionInfo.h"

using namespace kelvane;
using namespace kelvane::fuzz;

namespace {

// The program's resources, with the input's version.
class InputResources : public ProgramResources {
public:
    IconHandle IconResource(int) override { return IconHandle::None; }
    std::wstring StringResource(int) override { return {}; }
    std::optional<VersionParts> ReadProductVersion() override { return version; }
    std::optional<VersionParts> version;
};

// "Version: " and the four parts in decimal without leading zeros, read back to the same number.
void CheckVersionText(const std::wstring& text, const VersionParts& parts) {
    const std::wstring lead = L"Version: ";
    FUZZ_CHECK(text.compare(0, lead.size(), lead) == 0);
    std::size_t at = lead.size();
    for (std::size_t part = 0; part < 4; ++part) {
        if (part > 0) FUZZ_CHECK(at < text.size() && text[at++] == L'.');
        const std::size_t begin = at;
        unsigned value = 0;
        while (at < text.size() && text[at] >= L'0' && text[at] <= L'9' && at - begin < 6) {
            value = value * 10 + static_cast<unsigned>(text[at++] - L'0');
        }
        FUZZ_CHECK(at > begin);
        FUZZ_CHECK(text[begin] != L'0' || at - begin == 1);
        FUZZ_CHECK(value == parts[part]);
    }
    FUZZ_CHECK(at == text.size());
}

// The value in place of the first '$', the rest unchanged; else the value after one space.
void CheckFilled(const std::wstring& filled, const std::wstring& text, const std::wstring& value) {
    const auto dollar = text.find(L'$');
    if (dollar == std::wstring::npos) {
        FUZZ_CHECK(filled.size() == text.size() + 1 + value.size());
        FUZZ_CHECK(filled.compare(0, text.size(), text) == 0);
        FUZZ_CHECK(filled[text.size()] == L' ');
        FUZZ_CHECK(filled.compare(text.size() + 1, value.size(), value) == 0);
        return;
    }
    FUZZ_CHECK(filled.size() == text.size() - 1 + value.size());
    FUZZ_CHECK(filled.compare(0, dollar, text, 0, dollar) == 0);
    FUZZ_CHECK(filled.compare(dollar, value.size(), value) == 0);
    FUZZ_CHECK(filled.compare(dollar + value.size(), std::wstring::npos, text, dollar + 1) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto parts = Take<VersionParts>(input);
    const auto flags = Take<std::uint8_t>(input);
    const std::wstring value = TakeCodeUnits(input, Take<std::uint8_t>(input));
    const std::wstring text = TakeCodeUnits(input);

    const std::wstring version = FormatVersionText(parts);
    CheckVersionText(version, parts);

    InputResources resources;
    if (!(flags & 1)) resources.version = parts;
    const std::wstring read = ReadVersionInfo(resources);
    if (resources.version) {
        CheckVersionText(read, parts);
    } else {
        FUZZ_CHECK(read == L"Version: unknown");
    }

    CheckFilled(FillPlaceholder(text, value), text, value);
    CheckFilled(InsertVersionText(text, read), text, read);
    return 0;
}
