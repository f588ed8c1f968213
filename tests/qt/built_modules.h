#pragma once
// The view's modules as this build made them: the test programs do not sit
// beside the lib/vellary folder that the program finds them in.

#include "qt_modules.h"

inline kit::qt::ModuleFolder builtModules() { return kit::qt::ModuleFolder(QStringLiteral(VELLARY_MODULE_DIR)); }
