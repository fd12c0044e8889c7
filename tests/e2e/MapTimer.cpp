// Starts a program and prints, in milliseconds, how long it took until a window with
// the given title was mapped: map_timer TITLE PROGRAM [ARGUMENTS...]. The program is
// ended afterwards. Exits 1 when no such window maps within 10 s.
// With --unmap first, the window must be shown already, and the time is until it is
// unmapped or destroyed: map_timer --unmap TITLE PROGRAM [ARGUMENTS...] (the program,
// say `xdotool key Escape`, is left to end by itself). Exits 1 when no such window is
// shown, or when it stays for 10 s.
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string windowName(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
        nullptr);
    std::string name;
    if (reply)
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return name;
}

bool isViewable(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// The viewable window whose name holds the title, at any depth below `parent` (a window
// manager's frame lies between the root and the window); 0 when there is none.
xcb_window_t findShownWindow(xcb_connection_t* connection, xcb_window_t parent, const std::string& title)
{
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, parent), nullptr);
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    xcb_window_t found = 0;
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        if (!isViewable(connection, children[i]))
            continue;
        if (windowName(connection, children[i]).find(title) != std::string::npos)
            found = children[i];
        else
            found = findShownWindow(connection, children[i], title);
    }
    std::free(tree);
    return found;
}

// Whether the event is the awaited map of a window with the title, or unmap of `shown`.
bool isAwaited(xcb_connection_t* connection, const xcb_generic_event_t* event, const std::string& title,
               xcb_window_t shown)
{
    const int type = event->response_type & 0x7f;
    if (shown) {
        if (type == XCB_UNMAP_NOTIFY)
            return reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == shown;
        return type == XCB_DESTROY_NOTIFY && reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == shown;
    }
    return type == XCB_MAP_NOTIFY
        && windowName(connection, reinterpret_cast<const xcb_map_notify_event_t*>(event)->window).find(title)
        != std::string::npos;
}

} // namespace

int main(int argc, char** argv)
{
    const bool unmap = argc > 1 && std::strcmp(argv[1], "--unmap") == 0;
    const int first = unmap ? 2 : 1;
    if (argc < first + 2)
        return 2;
    const std::string title = argv[first];
    char** program = argv + first + 1;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 2;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_window_t shown = 0;
    if (unmap) {
        shown = findShownWindow(connection, screen->root, title);
        if (!shown)
            return 1;
    }
    const xcb_window_t watched = unmap ? shown : screen->root;
    const std::uint32_t mask = unmap ? XCB_EVENT_MASK_STRUCTURE_NOTIFY : XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Waited for, so that the selection holds before the program can map or unmap anything.
    if (xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_change_window_attributes_checked(connection, watched, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        return 1;
    }
    // The window may have gone between the search and the selection.
    if (unmap && !isViewable(connection, shown))
        return 1;

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(program[0], program);
        _exit(127);
    }
    int status = 1;
    pollfd socket{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (status) {
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited > std::chrono::seconds(10))
            break;
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            poll(&socket, 1, 50);
            continue;
        }
        if (isAwaited(connection, event, title, shown)) {
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("%.1f\n", ms);
            status = 0;
        }
        std::free(event);
    }
    if (!unmap)
        kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(connection);
    return status;
}
