/*
 * Every standard icon comes from the base style except the menu bar's extension button, whose icon
 * is wrapped in an engine that asks the base style for it only when first painted or measured. The
 * engine holds guarded pointers to the style and widget, and its own option copy.
 */
#include "qt_app_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QStyleOption>
#include <optional>

namespace kit::qt {

namespace {

// An icon of the base style, asked of it the first time it is drawn or
// measured.
class DeferredIconEngine : public QIconEngine
{
public:
    DeferredIconEngine(QPointer<QStyle> style, QStyle::StandardPixmap which, std::optional<QStyleOption> option,
                       QPointer<const QWidget> widget)
        : style_(std::move(style)), which_(which), option_(std::move(option)), widget_(std::move(widget))
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // QIcon::pixmap takes a logical size and the ratio, so the size passed in is divided by
        // scale first.
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // Buttons ask this when they are made and measured; the styles always
    // have this icon.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("VellaryDeferredIconEngine"); }
    // A copy carries made_ and icon_ with it, so a clone of an engine already drawn does not ask
    // the style again.
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    // The style is asked once: made_ is set even when the style is gone, so the null icon is kept
    // rather than asked for on each call.
    QIcon &icon()
    {
        if (!made_) {
            made_ = true;
            if (style_)
                icon_ = style_->standardIcon(which_, option_ ? &*option_ : nullptr, widget_);
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    std::optional<QStyleOption> option_;
    QPointer<const QWidget> widget_;
    bool made_ = false;
    QIcon icon_;
};

} // namespace

QIcon ApplicationStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon != SP_ToolBarHorizontalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The option is copied because the engine may ask the style long after this call returns.
    std::optional<QStyleOption> copy;
    if (option)
        copy = *option;
    return QIcon(new DeferredIconEngine(baseStyle(), icon, std::move(copy), widget));
}

void ApplicationStyle::install()
{
    // A second install keeps the style already set rather than replacing it.
    if (!dynamic_cast<ApplicationStyle *>(QApplication::style()))
        QApplication::setStyle(new ApplicationStyle);
}

} // namespace kit::qt
