#include "desktop/options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

// The README's table of options is what a player reads first; an option added to --help and not
// there is one nobody finds.
TEST(RunnerOptions, TheReadmeNamesEveryOptionHelpLists) {
    std::ifstream in(std::string(TESTS_SOURCE_DIR) + "/../README.md");
    ASSERT_TRUE(in) << "no README.md";
    std::stringstream readme;
    readme << in.rdbuf();
    const std::string help = usageText();
    // Each option's line starts with two blanks and its name.
    int options = 0;
    for (size_t at = help.find("\n  --"); at != std::string::npos; at = help.find("\n  --", at + 1), ++options) {
        const size_t from = at + 3;
        size_t to = from + 2;
        while (to < help.size() && (std::islower(static_cast<unsigned char>(help[to])) || help[to] == '-')) ++to;
        const std::string name = help.substr(from, to - from);
        EXPECT_NE(readme.str().find("| `" + name), std::string::npos) << name << " is not in the README";
    }
    EXPECT_GE(options, 16);
}
