/*
 * Checks the closing text that DescribeFailure builds from a caught exception, with and without a
 * reason to add.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "windows/framework/FailureText.h"

namespace kelvane {
namespace {

TEST(FailureText, TellsTheUserTheWindowClosesAndWhyWhenKnown) {
    EXPECT_EQ(DescribeFailure(std::make_exception_ptr(std::runtime_error("vector::_M_realloc_insert"))),
              L"Something went wrong, and this window has to close.\nvector::_M_realloc_insert");
    // An int carries no what() text, so the message ends after its first sentence, without a
    // trailing line break.
    EXPECT_EQ(DescribeFailure(std::make_exception_ptr(42)), L"Something went wrong, and this window has to close.");
}

}  // namespace
}  // namespace kelvane
