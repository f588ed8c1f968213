#include "test_app.h"
TEST(launch_test, Placeholder) { headless::TestApp t; t.app.Open(); }
