#include "desktop/options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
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
    const std::regex option("\\n  (--[a-z-]+)");
    int options = 0;
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it, ++options)
        EXPECT_NE(readme.str().find("| `" + (*it)[1].str()), std::string::npos) << (*it)[1] << " is not in the README";
    EXPECT_GE(options, 16);
}
