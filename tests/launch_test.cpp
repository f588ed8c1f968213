#include "test_app.h"
TEST(Launch, EmptyFolder) { headless::TestApp t; t.app.Open(); }
