#include "qt_platform.h"
