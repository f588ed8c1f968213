#include "test_app.h"
