#include "text.h"
#include <gtest/gtest.h>
TEST(Text, Placeholder) { EXPECT_EQ(kit::intValue(QStringLiteral("05 AM")), 5); }
