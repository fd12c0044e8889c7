/*
 * Decides whether the program can run on X11 and builds its services. create() needs Qt on xcb and
 * a working connection of our own. isDisplayReachable() and isXWayland() each open a short-lived
 * connection to the server DISPLAY names, with no application needed. isXWayland() asks first for
 * the XWayland extension, then scans the RandR outputs of the chosen screen for names starting
 * with XWAYLAND.
 */
#include "platform/Platform.h"

#include "platform/x11/X11Platform.h"
#include "platform/x11/X11Reply.h"

#include <QGuiApplication>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <string_view>
#include <vector>

namespace {

constexpr const char* kXcbPlatformName = "xcb";
constexpr std::string_view kXWayland = "XWAYLAND";

bool hasXWaylandExtension(xcb_connection_t* connection)
{
    const auto reply = adoptReply(xcb_query_extension_reply(
        connection, xcb_query_extension(connection, kXWayland.size(), kXWayland.data()), nullptr));
    return reply && reply->present;
}

// Older XWaylands name their outputs XWAYLAND0, XWAYLAND1 ...
bool hasXWaylandOutput(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!randr || !randr->present)
        return false;
    // Announces RandR 1.3 to the server before the 1.3 request below. Only the exchange matters,
    // so the reply is dropped at once.
    adoptReply(xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 3), nullptr));
    const auto resources = adoptReply(xcb_randr_get_screen_resources_current_reply(
        connection, xcb_randr_get_screen_resources_current(connection, root), nullptr));
    if (!resources)
        return false;
    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
    // Every output-info request goes out before any reply is awaited, so all outputs together cost
    // one round trip rather than one each.
    std::vector<xcb_randr_get_output_info_cookie_t> cookies;
    for (int i = 0; i < xcb_randr_get_screen_resources_current_outputs_length(resources.get()); ++i)
        cookies.push_back(xcb_randr_get_output_info(connection, outputs[i], resources->config_timestamp));
    bool found = false;
    for (const xcb_randr_get_output_info_cookie_t cookie : cookies) {
        const auto info = adoptReply(xcb_randr_get_output_info_reply(connection, cookie, nullptr));
        if (!info)
            continue;
        const std::string_view name(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                                    static_cast<std::size_t>(xcb_randr_get_output_info_name_length(info.get())));
        // The loop goes on after a match so that every requested reply is still read and freed.
        found = found || name.starts_with(kXWayland);
    }
    return found;
}

} // namespace

std::unique_ptr<Platform> Platform::create()
{
    if (QGuiApplication::platformName() != QLatin1String(kXcbPlatformName))
        return nullptr;
    // This connection is our own, apart from Qt's, and ownership passes to the X11Platform.
    auto connection = std::make_unique<X11Connection>();
    if (!connection->isValid())
        return nullptr;
    return std::make_unique<X11Platform>(std::move(connection));
}

bool Platform::isDisplayReachable()
{
    int screen = 0;
    // xcb_connect returns a connection object even when it fails, and that object still has to be
    // disconnected. For example, DISPLAY=:0.3 sets screen to 3, so the server must list at least
    // four roots.
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    // A server that answers but has no such screen (":0.3") cannot show us either.
    const bool reachable = !xcb_connection_has_error(connection)
        && screen < xcb_setup_roots_length(xcb_get_setup(connection));
    xcb_disconnect(connection);
    return reachable;
}

bool Platform::isXWayland()
{
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    bool xwayland = false;
    if (!xcb_connection_has_error(connection)) {
        xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // Steps to the screen DISPLAY names. If the server lists fewer roots, rem ends at 0 and
        // the output scan is skipped.
        for (int i = 0; i < screen && roots.rem; ++i)
            xcb_screen_next(&roots);
        xwayland = hasXWaylandExtension(connection) || (roots.rem && hasXWaylandOutput(connection, roots.data->root));
    }
    xcb_disconnect(connection);
    return xwayland;
}
