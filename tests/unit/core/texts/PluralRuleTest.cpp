/*
 * Evaluates plural expressions through PluralForm and compares the form index it returns for
 * chosen counts. A table pairs each rule with counts around its borders, and a second test expects
 * nullopt for expressions that are malformed or have no value.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "core/texts/PluralRule.h"

namespace kelvane {
namespace {

// The Plural-Forms expressions of the program's languages, as gettext's manual gives them, and
// the forms they pick.
struct Rule {
    std::string_view name;
    std::string_view expression;
    // For Polish, 22 gives form 1 because 22%10 is 2 and 22%100 is above 14, while 12 fails both
    // limits on n%100 and gives form 2.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> countAndForm;
};

TEST(PluralRule, PicksEachLanguagesForm) {
    const Rule rules[] = {
        {"German, Dutch, Italian, Spanish", "(n != 1)", {{0, 1}, {1, 0}, {2, 1}, {60, 1}}},
        {"French, Brazilian Portuguese", "(n > 1)", {{0, 0}, {1, 0}, {2, 1}, {5, 1}}},
        {"Japanese, Chinese", "0", {{0, 0}, {1, 0}, {5, 0}}},
        {"Polish",
         "(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<12 || n%100>14) ? 1 : 2)",
         {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {11, 2}, {12, 2}, {14, 2}, {21, 2}, {22, 1}, {25, 2}, {0, 2}, {112, 2}, {122, 1}}},
        {"Russian",
         "(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)",
         {{1, 0}, {2, 1}, {5, 2}, {11, 2}, {12, 2}, {21, 0}, {22, 1}, {25, 2}, {0, 2}, {111, 2}, {101, 0}}},
        {"Negation and arithmetic", "!(n - 1) + n * 2 / 4", {{1, 1}, {2, 1}, {4, 2}}},
    };
    for (const Rule& rule : rules) {
        for (const auto& [count, form] : rule.countAndForm) {
            EXPECT_EQ(PluralForm(rule.expression, count), form) << rule.name << ", n = " << count;
        }
    }
}

TEST(PluralRule, AnExpressionItCannotReadGivesNothing) {
    // "n % 0" and "n / (n - n)" are well formed but divide by zero; "n > 1)" and "1 2" leave text
    // over after a complete expression.
    for (std::string_view broken : {"", "n !=", "(n > 1", "n ? 1", "n % 0", "n / (n - n)", "x", "n > 1)", "1 2"}) {
        EXPECT_EQ(PluralForm(broken, 3), std::nullopt) << broken;
    }
}

}  // namespace
}  // namespace kelvane
