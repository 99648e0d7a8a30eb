/*
 * Picks the text for an outcome and fetches it in the chosen language through the catalogue. The
 * switches have no default: success breaks out to the empty string at the end, which also covers a
 * value outside the enum.
 */
#include "core/texts/Messages.h"

#include "core/shared/DecimalText.h"
#include "core/shared/Placeholder.h"
#include "core/texts/Catalogue.h"

namespace kelvane {

std::wstring ClockFailureMessage(ClockStatus status) {
    switch (status) {
        case ClockStatus::ToFileTimeFailed:
            return std::wstring(TextOf(TextId::ToFileTimeFailed));
        case ClockStatus::ToSystemTimeFailed:
            return std::wstring(TextOf(TextId::ToSystemTimeFailed));
        case ClockStatus::Computed:
            break;
    }
    return {};
}

std::wstring TimeSetMessage(TimeSetOutcome outcome, const ClockTarget& target) {
    switch (outcome) {
        case TimeSetOutcome::Written:
            break;
        case TimeSetOutcome::ClockFailed:
            // The reason lies in the target's status; if that is Computed, the message is empty.
            return ClockFailureMessage(target.nStatus);
        case TimeSetOutcome::NoDiskSelected:
            return std::wstring(TextOf(TextId::NoDiskSelected));
        case TimeSetOutcome::CannotCreate:
            return std::wstring(TextOf(TextId::CannotCreate));
        case TimeSetOutcome::CannotWrite:
            return std::wstring(TextOf(TextId::CannotWrite));
    }
    return {};
}

std::wstring ClosingMessage(CountdownEnd end) {
    return std::wstring(TextOf(end == CountdownEnd::CameraSet ? TextId::CameraSet : TextId::TooSlow));
}

std::wstring SecondsLine(std::int32_t seconds) {
    // A negative number would wrap to a huge count, so the form is chosen for 0 instead. The
    // digits keep the sign: -1 takes the form for 0 but shows "-1".
    const auto count = static_cast<std::uint64_t>(seconds < 0 ? 0 : seconds);
    return FillPlaceholder(CountedTextOf(TextId::SecondsLeft, count), DecimalText(seconds));
}

}  // namespace kelvane
