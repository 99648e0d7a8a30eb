/*
 * Computes which plural form a gettext rule picks for a number. Each method handles one level of
 * C's precedence, from Conditional down to Primary, and calls the next tighter level for its
 * operands. All share the position m_at, which moves forward through the text, and the flag
 * m_failed. For "n%10==1 && n%100!=11" and n = 21, the remainders are 1 and 21, so the result is
 * 1.
 */
#include "core/texts/PluralRule.h"

namespace kelvane {

namespace {

// Recursive descent over the text, evaluating as it reads: the rules are a few dozen
// characters, read once per text shown.
class Evaluator {
public:
    Evaluator(std::string_view text, std::uint64_t n) : m_text(text), m_n(n) {}

    std::optional<std::uint64_t> Run() {
        const std::uint64_t value = Conditional();
        SkipSpace();
        // Text left over after a complete expression also makes the rule unreadable: "n>1;" stops
        // at the ';' and gives nothing.
        if (m_failed || m_at != m_text.size()) return std::nullopt;
        return value;
    }

private:
    std::uint64_t Conditional() {
        const std::uint64_t condition = Or();
        if (!Accept("?")) return condition;
        // Both branches are evaluated, since reading is what moves past them; a division by zero
        // fails the rule even in the branch not taken.
        const std::uint64_t then = Conditional();
        if (!Accept(":")) return Fail();
        const std::uint64_t otherwise = Conditional();
        return condition ? then : otherwise;
    }

    std::uint64_t Or() {
        std::uint64_t value = And();
        while (Accept("||")) {
            // The right side is read before the test: inside the || it would be skipped when
            // `value` is nonzero, and its text would stay unread.
            const std::uint64_t right = And();
            value = (value || right) ? 1 : 0;
        }
        return value;
    }

    std::uint64_t And() {
        std::uint64_t value = Equality();
        while (Accept("&&")) {
            const std::uint64_t right = Equality();
            value = (value && right) ? 1 : 0;
        }
        return value;
    }

    std::uint64_t Equality() {
        std::uint64_t value = Relation();
        for (;;) {
            if (Accept("==")) {
                value = value == Relation() ? 1 : 0;
            } else if (Accept("!=")) {
                value = value != Relation() ? 1 : 0;
            } else {
                return value;
            }
        }
    }

    std::uint64_t Relation() {
        std::uint64_t value = Sum();
        for (;;) {
            // The two-character operators are tried first; otherwise "<" would match the start of
            // "<=" and leave a "=" that no operand can begin with.
            if (Accept("<=")) {
                value = value <= Sum() ? 1 : 0;
            } else if (Accept(">=")) {
                value = value >= Sum() ? 1 : 0;
            } else if (Accept("<")) {
                value = value < Sum() ? 1 : 0;
            } else if (Accept(">")) {
                value = value > Sum() ? 1 : 0;
            } else {
                return value;
            }
        }
    }

    std::uint64_t Sum() {
        std::uint64_t value = Product();
        for (;;) {
            if (Accept("+")) {
                value += Product();
            } else if (Accept("-")) {
                // The arithmetic is unsigned, so n-1 wraps to the largest 64-bit value for n = 0.
                value -= Product();
            } else {
                return value;
            }
        }
    }

    std::uint64_t Product() {
        std::uint64_t value = Unary();
        for (;;) {
            const bool times = Accept("*");
            const bool divide = !times && Accept("/");
            const bool modulo = !times && !divide && Accept("%");
            if (!times && !divide && !modulo) return value;
            const std::uint64_t right = Unary();
            if (times) {
                value *= right;
            } else if (right == 0) {
                return Fail();
            } else {
                value = divide ? value / right : value % right;
            }
        }
    }

    std::uint64_t Unary() {
        // "!=" is a comparison, not a negation.
        SkipSpace();
        if (m_at < m_text.size() && m_text[m_at] == '!' &&
            (m_at + 1 >= m_text.size() || m_text[m_at + 1] != '=')) {
            ++m_at;
            // The operand is another Unary, so ! binds tighter than %: "!n%10" means (!n)%10.
            return Unary() ? 0 : 1;
        }
        return Primary();
    }

    std::uint64_t Primary() {
        SkipSpace();
        if (Accept("(")) {
            const std::uint64_t value = Conditional();
            if (!Accept(")")) return Fail();
            return value;
        }
        if (Accept("n")) return m_n;
        if (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
            std::uint64_t value = 0;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
                value = value * 10 + static_cast<std::uint64_t>(m_text[m_at] - '0');
                ++m_at;
            }
            return value;
        }
        return Fail();
    }

    // Moves past the token only when it matches; otherwise just spaces are consumed, so callers
    // can try one token after another. m_at never exceeds the size, which substr requires.
    bool Accept(std::string_view token) {
        SkipSpace();
        if (m_text.substr(m_at, token.size()) != token) return false;
        m_at += token.size();
        return true;
    }

    void SkipSpace() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n')) ++m_at;
    }

    // With the position at the end no Accept can match, so the loops of all callers finish by
    // themselves. The 0 is only a filler, as Run checks m_failed.
    std::uint64_t Fail() {
        m_failed = true;
        m_at = m_text.size();  // nothing further is read
        return 0;
    }

    std::string_view m_text;
    std::uint64_t m_n;
    std::size_t m_at = 0;
    bool m_failed = false;
};

}  // namespace

std::optional<std::uint64_t> PluralForm(std::string_view rule, std::uint64_t n) { return Evaluator(rule, n).Run(); }

}  // namespace kelvane
