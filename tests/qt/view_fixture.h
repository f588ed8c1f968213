#pragma once
// A small window on the real Qt platform, with one control of each kind the
// view tests need, and helpers to reach their widgets.

#include "controls.h"
#include "qt_platform.h"
#include "qt_window.h"
#include "window.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace viewtest {

struct ViewFixture : ::testing::Test
{
    kit::qt::QtPlatform platform;
    kit::Window window{platform, QStringLiteral("Panel"), 300, 200, kit::WindowFrame{true, true, false, false}};
    kit::qt::WindowView *view = nullptr;

    // Makes the view, as the logic does once the controls exist.
    void attach()
    {
        window.attachView();
        view = platform.viewOf(window);
        ASSERT_NE(view, nullptr);
    }
    // Attaches, shows the window on screen and lets the view catch up.
    void attachAndShow()
    {
        attach();
        window.setLeft(40);
        window.setTop(60);
        window.show();
        settle();
        ASSERT_TRUE(view->isVisible());
    }
    template <class W = QWidget>
    W *widget(const kit::Control &control) const
    {
        return dynamic_cast<W *>(view->widgetOf(&control));
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace viewtest
