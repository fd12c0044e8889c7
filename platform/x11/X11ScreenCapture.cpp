/*
 * Reads pixels of the X root window, either as a one-off read or from a session snapshot kept
 * current. beginSession creates a Damage object, then fills a full-screen snapshot through a
 * MIT-SHM segment when the server offers one, else through GetImage. Damage notifications schedule
 * a drain on the Qt event loop that reads back only the damaged rectangles outside m_excluded, and
 * RandR screen or CRTC changes schedule a full resnapshot. Image and SHM requests go over
 * m_reader, while Damage and XFixes requests go over this object's own connection. Only 32-bit,
 * LSB-first root formats are read; anything else yields no pixels.
 */
#include "platform/x11/X11ScreenCapture.h"

#include "platform/CapturedPixels.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Reply.h"

#include "foundation/Log.h"

#include <QTimer>

#include <xcb/damage.h>
#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xfixes.h>

#include <cstring>
#include <utility>
#include <vector>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

// Logged by takeSnapshot only when the root has a size but fails rootIsBgrx.
constexpr const char* kUnsupportedVisual = "Screen capture: the root window is not 32-bit BGRX; nothing is captured";
constexpr int kBytesPerPixel = 4;
// Plane mask selecting every bit plane in GetImage.
constexpr std::uint32_t kAllPlanes = ~0u;

// Copies rows of 32-bit pixels that start at `sourceOrigin` in a `source` buffer
// `sourceWidth` pixels wide into `target` at `targetRect`.
void copyPixels(const std::uint8_t* source, int sourceWidth, const QPoint& sourceOrigin, QImage& target,
                const QRect& targetRect)
{
    // For example, a target rectangle 10 pixels wide copies 40 bytes per row.
    const std::size_t rowBytes = static_cast<std::size_t>(targetRect.width()) * kBytesPerPixel;
    for (int y = targetRect.top(); y <= targetRect.bottom(); ++y) {
        // Source offset is the row and column relative to sourceOrigin: with origin (100,50),
        // width 200, left 120 and y 60, it is (10*200+20)*4 = 8080 bytes.
        const std::uint8_t* row = source
            + (static_cast<std::size_t>(y - sourceOrigin.y()) * static_cast<std::size_t>(sourceWidth)
               + static_cast<std::size_t>(targetRect.left() - sourceOrigin.x()))
                * kBytesPerPixel;
        // targetRect is in target coordinates, so it must lie wholly inside target.
        std::memcpy(target.scanLine(y) + targetRect.left() * kBytesPerPixel, row, rowBytes);
    }
}

} // namespace

X11ScreenCapture::X11ScreenCapture(X11Connection& connection)
    : m_connection(connection)
    , m_reader(X11Connection::qtConnection() ? X11Connection::qtConnection() : connection.connection())
{
    xcb_connection_t* c = m_connection.connection();
    // firstEvent gives the extension's first event code, or nothing when the server lacks it. The
    // version queries announce what this code speaks before other Damage and XFixes requests.
    m_damageEvent = m_connection.firstEvent(&xcb_damage_id);
    if (m_damageEvent) {
        adoptReply(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
        adoptReply(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 2, 0), nullptr));
    }
    m_randrEvent = m_connection.firstEvent(&xcb_randr_id);
    if (m_randrEvent)
        xcb_randr_select_input(c, m_connection.root(),
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE);
    // SHM is checked on m_reader because the segment is attached on that connection.
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(m_reader, &xcb_shm_id);
    m_shmAvailable = shm && shm->present
        && adoptReply(xcb_shm_query_version_reply(m_reader, xcb_shm_query_version(m_reader), nullptr)) != nullptr;
    // Flushes the reply-less select request, which would otherwise stay buffered.
    xcb_flush(c);
    m_handlerId = m_connection.addEventHandler([this](const xcb_generic_event_t* event) { handleEvent(event); });
}

X11ScreenCapture::~X11ScreenCapture()
{
    // The handler goes first, so no event reaches the session while it is torn down.
    m_connection.removeEventHandler(m_handlerId);
    endSession();
    detachSegment();
}

bool X11ScreenCapture::beginSession()
{
    // A second call leaves the running session as it is.
    if (m_sessionActive)
        return true;
    xcb_connection_t* c = m_connection.connection();
    // Damage first, so nothing drawn while the snapshot is read is lost.
    if (m_damageEvent) {
        m_damage = xcb_generate_id(c);
        xcb_damage_create(c, m_damage, m_connection.root(), XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        m_damagedRegion = xcb_generate_id(c);
        xcb_xfixes_create_region(c, m_damagedRegion, 0, nullptr);
        // A new damage object starts with the whole screen damaged, which the snapshot
        // below covers: dropped before it, or the first drain reads the screen again.
        xcb_damage_subtract(c, m_damage, XCB_NONE, XCB_NONE);
        // Round-trips so the subtract is done before the snapshot is read on m_reader, which may
        // be another connection; only drawing after that point counts as damage.
        m_connection.sync();
    }
    m_sessionActive = true;
    // On failure no session is left behind.
    if (!takeSnapshot()) {
        endSession();
        return false;
    }
    return true;
}

void X11ScreenCapture::prepare()
{
    // Runs only outside a session, with SHM offered and no segment yet attached.
    if (m_sessionActive || m_shm.address || !m_shmAvailable)
        return;
    // The server's first write into a fresh segment is by far its slowest: it maps every
    // page. Done now rather than at the first pick.
    const QRect root = rootRect();
    const std::size_t size = snapshotSize(root);
    // A size of 0 means the root is unreadable or its format unsupported.
    if (size && attachSegment(size))
        fillSegment(root);
}

void X11ScreenCapture::endSession()
{
    xcb_connection_t* c = m_connection.connection();
    if (m_damage) {
        xcb_damage_destroy(c, m_damage);
        xcb_xfixes_destroy_region(c, m_damagedRegion);
        xcb_flush(c);
        m_damage = 0;
        m_damagedRegion = 0;
    }
    // Clearing m_drainPending turns an already queued drain callback into a no-op.
    m_sessionActive = false;
    m_drainPending = false;
    m_resnapshotPending = false;
    // The snapshot may point into the SHM segment, which stays attached for the next session.
    m_snapshot = QImage();
    m_excluded = QRegion();
}

void X11ScreenCapture::resnapshot()
{
    m_resnapshotPending = false;
    if (!m_sessionActive)
        return;
    // What lies under the loupe now would show the loupe itself: keep the old pixels.
    std::vector<std::pair<QRect, QImage>> kept;
    // Copied out before takeSnapshot, which may rewrite the same shared memory the snapshot points
    // into.
    for (const QRect& rect : m_excluded.intersected(m_snapshot.rect()))
        kept.emplace_back(rect, m_snapshot.copy(rect));
    if (!takeSnapshot()) {
        endSession();
        return;
    }
    // Clipped to the new snapshot, since the screen may have shrunk.
    for (const auto& [rect, pixels] : kept) {
        const QRect inside = rect.intersected(m_snapshot.rect());
        if (!inside.isEmpty())
            copyPixels(pixels.constBits(), pixels.width(), rect.topLeft(), m_snapshot, inside);
    }
}

QImage X11ScreenCapture::capture(const QRect& rect)
{
    if (m_sessionActive) {
        // Pending events are taken in and damage drained at once, so the crop shows current pixels
        // without waiting for the queued drain.
        m_connection.processEvents();
        if (m_drainPending)
            drain();
        return capturedpixels::crop(m_snapshot, rect);
    }
    if (rect.isEmpty() || !rootIsBgrx())
        return {};
    // Outside a session, parts of rect beyond the root stay black. With rect (-10,0,20,20), inside
    // is (0,0,10,20) written at (10,0), leaving the left 10 columns black.
    QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    const QRect inside = rect.intersected(rootRect());
    if (!inside.isEmpty() && !readRoot(inside, image, inside.topLeft() - rect.topLeft()))
        return {};
    capturedpixels::makeOpaque(image);
    return image;
}

QRect X11ScreenCapture::rootRect() const
{
    const auto geometry = adoptReply(
        xcb_get_geometry_reply(m_reader, xcb_get_geometry(m_reader, m_connection.root()), nullptr));
    // An empty rectangle when the geometry request fails.
    return geometry ? QRect(0, 0, geometry->width, geometry->height) : QRect();
}

bool X11ScreenCapture::rootIsBgrx() const
{
    const xcb_setup_t* setup = xcb_get_setup(m_reader);
    const xcb_screen_t* screen = m_connection.screen();
    // Requires LSB-first image bytes, root depth 24 or 32, and a pixmap format for that depth of
    // 32 bits per pixel.
    if (!screen || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST
        || (screen->root_depth != 24 && screen->root_depth != 32))
        return false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == screen->root_depth)
            return it.data->bits_per_pixel == 32;
    }
    return false;
}

std::size_t X11ScreenCapture::snapshotSize(const QRect& root) const
{
    if (root.isEmpty() || !rootIsBgrx())
        return 0;
    // For example, 1920×1080 needs 1920*1080*4 = 8,294,400 bytes.
    return static_cast<std::size_t>(root.width()) * static_cast<std::size_t>(root.height()) * kBytesPerPixel;
}

bool X11ScreenCapture::fillSegment(const QRect& root)
{
    // The server writes the whole root into the segment from offset 0.
    return adoptReply(xcb_shm_get_image_reply(
               m_reader,
               xcb_shm_get_image(m_reader, m_connection.root(), 0, 0, static_cast<std::uint16_t>(root.width()),
                                 static_cast<std::uint16_t>(root.height()), kAllPlanes, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                 m_shm.segment, 0),
               nullptr))
        != nullptr;
}

bool X11ScreenCapture::takeSnapshot()
{
    const QRect root = rootRect();
    const std::size_t size = snapshotSize(root);
    if (!size) {
        if (!root.isEmpty())
            logging::log(kUnsupportedVisual);
        return false;
    }
    // The old snapshot may alias the segment about to be rewritten or detached.
    m_snapshot = QImage();
    // An attached segment at least this large is reused; otherwise a new one is attached. The
    // snapshot then points into the segment without a copy.
    if (m_shmAvailable && (m_shm.size >= size || attachSegment(size)) && fillSegment(root)) {
        m_snapshot = QImage(static_cast<uchar*>(m_shm.address), root.width(), root.height(),
                            root.width() * kBytesPerPixel, QImage::Format_RGB32);
        return true;
    }
    // Fallback when SHM is missing or fails: one GetImage into an image of its own.
    QImage image(root.size(), QImage::Format_RGB32);
    if (!readRoot(root, image, QPoint()))
        return false;
    m_snapshot = image;
    return true;
}

bool X11ScreenCapture::attachSegment(std::size_t size)
{
    // Any earlier segment goes first, so at most one is attached.
    detachSegment();
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* address = shmat(id, nullptr, 0);
    const std::uint32_t segment = xcb_generate_id(m_reader);
    // xcb_request_check returns an error only when the attach failed; it is adopted and freed
    // here.
    const bool attached = address != reinterpret_cast<void*>(-1)
        && !adoptReply(xcb_request_check(m_reader, xcb_shm_attach_checked(m_reader, segment, static_cast<std::uint32_t>(id), 0)));
    // Marked for removal now: it goes away with the last detach, even after a crash.
    shmctl(id, IPC_RMID, nullptr);
    // A failed attach turns SHM off for this object, so later snapshots go straight to GetImage.
    if (!attached) {
        if (address != reinterpret_cast<void*>(-1))
            shmdt(address);
        m_shmAvailable = false;
        return false;
    }
    m_shm = {id, address, size, segment};
    return true;
}

void X11ScreenCapture::detachSegment()
{
    if (!m_shm.address)
        return;
    // The snapshot may point into the memory about to be unmapped.
    m_snapshot = QImage();
    xcb_shm_detach(m_reader, m_shm.segment);
    xcb_flush(m_reader);
    shmdt(m_shm.address);
    m_shm = {};
}

bool X11ScreenCapture::readRoot(const QRect& source, QImage& target, const QPoint& at) const
{
    const auto reply = adoptReply(xcb_get_image_reply(
        m_reader,
        xcb_get_image(m_reader, XCB_IMAGE_FORMAT_Z_PIXMAP, m_connection.root(), static_cast<std::int16_t>(source.x()),
                      static_cast<std::int16_t>(source.y()), static_cast<std::uint16_t>(source.width()),
                      static_cast<std::uint16_t>(source.height()), kAllPlanes),
        nullptr));
    // A missing or short reply, fewer than width*height*4 bytes, reads as failure.
    if (!reply
        || static_cast<std::size_t>(xcb_get_image_data_length(reply.get()))
            < static_cast<std::size_t>(source.width()) * static_cast<std::size_t>(source.height()) * kBytesPerPixel)
        return false;
    copyPixels(xcb_get_image_data(reply.get()), source.width(), at, target, QRect(at, source.size()));
    return true;
}

void X11ScreenCapture::handleEvent(const xcb_generic_event_t* event)
{
    if (!m_sessionActive)
        return;
    // The mask drops the bit that marks an event sent by another client.
    const std::uint8_t type = event->response_type & 0x7f;
    if (m_damageEvent && type == *m_damageEvent + XCB_DAMAGE_NOTIFY) {
        scheduleDrain();
    } else if (m_randrEvent
               && (type == *m_randrEvent + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == *m_randrEvent + XCB_RANDR_NOTIFY)) {
        // A screen or CRTC change needs the whole snapshot retaken, done in the same drain.
        m_resnapshotPending = true;
        scheduleDrain();
    }
}

void X11ScreenCapture::scheduleDrain()
{
    // Coalesces a burst of notifications into one drain per pass of the event loop.
    if (m_drainPending)
        return;
    m_drainPending = true;
    QTimer::singleShot(0, this, [this] {
        // capture() or endSession may have cleared the flag before this runs.
        if (m_drainPending)
            drain();
    });
}

void X11ScreenCapture::drain()
{
    m_drainPending = false;
    // Resnapshot comes first, so leftover damage is read against the new size.
    if (m_resnapshotPending)
        resnapshot();
    // m_damage is 0 when the Damage extension is missing.
    if (!m_sessionActive || !m_damage)
        return;
    xcb_connection_t* c = m_connection.connection();
    // Moves accumulated damage into m_damagedRegion and empties the damage object; with report
    // level NON_EMPTY, the next drawing raises a new notification.
    xcb_damage_subtract(c, m_damage, XCB_NONE, m_damagedRegion);
    const auto region =
        adoptReply(xcb_xfixes_fetch_region_reply(c, xcb_xfixes_fetch_region(c, m_damagedRegion), nullptr));
    if (!region)
        return;
    // All reads go out at once; only what lies outside the loupe is copied back.
    std::vector<std::pair<QRect, xcb_get_image_cookie_t>> reads;
    const xcb_rectangle_t* rects = xcb_xfixes_fetch_region_rectangles(region.get());
    const int count = xcb_xfixes_fetch_region_rectangles_length(region.get());
    for (int i = 0; i < count; ++i) {
        // Clipped to the snapshot, since damage may lie outside it after a screen change.
        const QRect rect = QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height).intersected(m_snapshot.rect());
        // QRegion::contains(QRect) answers any overlap: only a rectangle wholly under
        // the loupe is left out.
        if (rect.isEmpty() || QRegion(rect).subtracted(m_excluded).isEmpty())
            continue;
        reads.emplace_back(rect, xcb_get_image(m_reader, XCB_IMAGE_FORMAT_Z_PIXMAP, m_connection.root(),
                                               static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
                                               static_cast<std::uint16_t>(rect.width()),
                                               static_cast<std::uint16_t>(rect.height()), kAllPlanes));
    }
    // Replies are collected only after every request went out, so their round trips overlap.
    for (const auto& [rect, cookie] : reads) {
        const auto reply = adoptReply(xcb_get_image_reply(m_reader, cookie, nullptr));
        if (!reply
            || static_cast<std::size_t>(xcb_get_image_data_length(reply.get()))
                < static_cast<std::size_t>(rect.width()) * static_cast<std::size_t>(rect.height()) * kBytesPerPixel)
            continue;
        // Only the parts outside the loupe are written, each copied at its own offset within the
        // read rectangle.
        for (const QRect& part : QRegion(rect).subtracted(m_excluded))
            copyPixels(xcb_get_image_data(reply.get()), rect.width(), rect.topLeft(), m_snapshot, part);
    }
}
