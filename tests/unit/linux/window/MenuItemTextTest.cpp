/*
 * Checks in one table how MenuItemText turns the text of a menu entry into a plain item text.
 */
#include <gtest/gtest.h>

#include "linux/window/MenuItemText.h"

namespace kelvane::gtk {
namespace {

TEST(MenuItemText, DropsTheAccessKeyMarkAndTheDots) {
    // A mark in brackets such as (&A) goes together with its brackets, while (beta) holds no mark
    // and stays; a doubled && stands for one real ampersand.
    const struct {
        const wchar_t* entry;
        const wchar_t* item;
    } cases[] = {
        {L"&About Kelvane...", L"About Kelvane"},
        {L"Ü&ber Kelvane...", L"Über Kelvane"},
        {L"Kelvaneについて(&A)...", L"Kelvaneについて"},
        {L"关于 Kelvane(&A)...", L"关于 Kelvane"},
        {L"À &propos de Kelvane\u2026", L"À propos de Kelvane"},
        {L"Save && Quit", L"Save & Quit"},
        {L"About (beta)", L"About (beta)"},
        {L"About", L"About"},
    };
    for (const auto& c : cases) EXPECT_EQ(MenuItemText(c.entry), c.item);
}

}  // namespace
}  // namespace kelvane::gtk
