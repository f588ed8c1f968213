#include "test_app.h"
TEST(files_test, Placeholder) { headless::TestApp t; t.app.Open(); }
