/*
 * A placeholder test that builds a headless TestApp, calls app.Open and asserts nothing.
 */
#include "test_app.h"
TEST(PrefsP, Placeholder) { headless::TestApp t; t.app.Open(); }
