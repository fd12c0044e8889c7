/*
 * Tests HotKeyRegistry against a fake hot-key layer and user defaults kept in a plist inside a
 * temporary folder. Each test gets a fresh fixture. Pressing a combination on the fake runs the
 * callback of whichever monitor holds it. Writing to the defaults under a watched key re-registers
 * or drops that key's hot key. The tests cover token-based monitors, refused combinations,
 * shortcuts that follow stored values, unreadable archives logged by settings key, and registering
 * a settings key twice.
 */
#include "uikit/shortcuts/HotKeyRegistry.h"

#include "foundation/Dictionary.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/UserDefaults.h"
#include "platform/ModifierFlags.h"
#include "platform/fake/FakeHotKeys.h"
#include "tests/foundation/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace modifierflags;

// Settings key that holds the shortcut archive; the log lines checked below quote it word for
// word.
constexpr const char* kKey = "PickColorShortCut";
// The tests press and query exactly these code and modifier pairs, so each hot key is checked by
// its raw numbers.
const KeyShortcut kPick(8, kCommand | kOption);
const KeyShortcut kOther(7, kCommand | kShift);

class HotKeyRegistryTest : public ::testing::Test {
protected:
    // Members initialize in declaration order, and each one needs the one before it. The folder
    // must exist before the defaults take a path inside it, and the fake and the defaults must
    // exist before the registry takes both.
    TemporaryFolder m_folder;
    UserDefaults m_defaults {m_folder / "settings.plist"};
    FakeHotKeys m_hotKeys;
    HotKeyRegistry m_registry {m_hotKeys, m_defaults};
    // Counts callback runs; distinct increments show which callback fired.
    int m_presses = 0;
};

TEST_F(HotKeyRegistryTest, MonitorsHoldOneHotKeyPerCombination)
{
    const auto token = m_registry.addGlobalHotkeyMonitor(kPick, [this] { ++m_presses; });
    ASSERT_TRUE(token);
    // A second monitor on a combination already held gets an empty token instead of stacking on
    // the first.
    EXPECT_FALSE(m_registry.addGlobalHotkeyMonitor(kPick, [] {}));
    EXPECT_TRUE(m_hotKeys.press(8, kCommand | kOption));
    EXPECT_EQ(m_presses, 1);

    // Two keys whose shortcuts read alike are two hot keys all the same.
    ASSERT_EQ(KeyShortcut(90, kCommand).description(), KeyShortcut(200, kCommand).description());
    // Registrations are keyed by code and modifiers, not by description. Both keys register, and
    // removing the second leaves the first in place.
    const auto first = m_registry.addGlobalHotkeyMonitor(KeyShortcut(90, kCommand), [] {});
    const auto second = m_registry.addGlobalHotkeyMonitor(KeyShortcut(200, kCommand), [] {});
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(m_hotKeys.isRegistered(90, kCommand));
    EXPECT_TRUE(m_hotKeys.isRegistered(200, kCommand));
    m_registry.removeGlobalHotkeyMonitor(second);
    EXPECT_TRUE(m_hotKeys.isRegistered(90, kCommand));

    m_registry.removeGlobalHotkeyMonitor(token);
    EXPECT_FALSE(m_hotKeys.isRegistered(8, kCommand | kOption));
    // An empty token removes nothing, so only key 90 with Command is still registered.
    m_registry.removeGlobalHotkeyMonitor(std::nullopt);
    EXPECT_EQ(m_hotKeys.registeredCount(), 1u);
}

TEST_F(HotKeyRegistryTest, CombinationsOthersHoldOrWithoutAKeyGetNoToken)
{
    // The fake marks this combination as taken outside the registry, so no token is issued.
    m_hotKeys.setHeldElsewhere(8, kCommand | kOption, true);
    EXPECT_FALSE(m_registry.addGlobalHotkeyMonitor(kPick, [] {}));
    // A kNotFound key code is refused too, and neither refusal leaves a registration behind.
    EXPECT_FALSE(m_registry.addGlobalHotkeyMonitor(KeyShortcut(KeyShortcut::kNotFound, kCommand), [] {}));
    EXPECT_EQ(m_hotKeys.registeredCount(), 0u);
}

TEST_F(HotKeyRegistryTest, SettingsKeyHotKeyFollowsTheStoredShortcut)
{
    // The shortcut is stored before the key is watched, so registration picks up the stored value
    // at once.
    m_registry.setGlobalShortcut(kPick, kKey);
    m_registry.registerGlobalShortcutWithUserDefaultsKey(kKey, [this] { ++m_presses; });
    EXPECT_TRUE(m_hotKeys.press(8, kCommand | kOption));
    EXPECT_EQ(m_presses, 1);
    EXPECT_EQ(m_registry.registeredUserDefaultsHotKeys(), std::vector<std::string> {kKey});

    // A direct write to the defaults moves the hot key: the old combination is released and the
    // new one runs the same callback, bringing presses to 2.
    m_defaults.setObject(kKey, Value::data(kOther.data()));
    EXPECT_FALSE(m_hotKeys.isRegistered(8, kCommand | kOption));
    EXPECT_TRUE(m_hotKeys.press(7, kCommand | kShift));
    EXPECT_EQ(m_presses, 2);

    // An archive of no shortcut releases the hot key; setGlobalShortcut then brings it back.
    m_defaults.setObject(kKey, Value::data(KeyShortcut::archiveOfNone()));
    EXPECT_EQ(m_hotKeys.registeredCount(), 0u);
    m_registry.setGlobalShortcut(kPick, kKey);
    EXPECT_TRUE(m_hotKeys.isRegistered(8, kCommand | kOption));
    // Passing nullopt deletes the stored value outright rather than storing an empty archive.
    m_registry.setGlobalShortcut(std::nullopt, kKey);
    EXPECT_FALSE(m_defaults.isStored(kKey));
    EXPECT_EQ(m_hotKeys.registeredCount(), 0u);
    m_defaults.setObject(kKey, Value("garbage"));
    EXPECT_EQ(m_hotKeys.registeredCount(), 0u);
}

TEST_F(HotKeyRegistryTest, AStoredShortcutThatCannotBeReadIsLoggedByItsSettingsKey)
{
    m_registry.registerGlobalShortcutWithUserDefaultsKey(kKey, [] {});
    // Capture starts after registration, so only the writes below can add lines.
    const logging::Capture log;
    // Only the bad bytes and the string are logged, giving two lines; the final valid write
    // registers kPick.
    m_defaults.setObject(kKey, Value::data({'b', 'a', 'd'}));
    m_defaults.setObject(kKey, Value("garbage"));
    // Nothing stored and an emptied field are no damage.
    m_defaults.setObject(kKey, Value::data(KeyShortcut::archiveOfNone()));
    m_defaults.removeObject(kKey);
    m_defaults.setObject(kKey, Value::data(kPick.data()));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>(2, "The stored shortcut PickColorShortCut cannot be read: its hot key stays unset"));
    EXPECT_TRUE(m_hotKeys.isRegistered(8, kCommand | kOption));
}

TEST_F(HotKeyRegistryTest, AStoredShortcutTheRecorderWouldRefuseIsUnreadableAndGrabsNothing)
{
    // Wraps a dictionary as a binary plist data value, so each archive can omit or corrupt a
    // single field.
    const auto archive = [](Dictionary fields) { return Value::data(propertylist::writeBinary(Value(std::move(fields)))); };
    m_registry.registerGlobalShortcutWithUserDefaultsKey(kKey, [] {});
    const logging::Capture log;
    // Seven refused archives, one log line each: no modifier, missing flags, Shift alone, a very
    // large code, a negative code, negative flags, and a missing code.
    m_defaults.setObject(kKey, archive({{"KeyCode", Value::integer(8)}, {"ModifierFlags", Value::integer(0)}}));
    m_defaults.setObject(kKey, archive({{"KeyCode", Value::integer(8)}}));
    m_defaults.setObject(kKey, archive({{"KeyCode", Value::integer(8)}, {"ModifierFlags", Value::integer(kShift)}}));
    m_defaults.setObject(kKey, archive({{"KeyCode", Value::integer(99999)}, {"ModifierFlags", Value::integer(kCommand)}}));
    m_defaults.setObject(kKey, archive({{"KeyCode", Value::integer(-1)}, {"ModifierFlags", Value::integer(kCommand)}}));
    m_defaults.setObject(kKey, archive({{"KeyCode", Value::integer(8)}, {"ModifierFlags", Value::integer(-1)}}));
    m_defaults.setObject(kKey, archive({{"ModifierFlags", Value::integer(kCommand)}}));
    EXPECT_EQ(m_hotKeys.registeredCount(), 0u);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>(7, "The stored shortcut PickColorShortCut cannot be read: its hot key stays unset"));

    // A function key needs no modifier.
    m_defaults.setObject(kKey, archive({{"KeyCode", Value::integer(96)}, {"ModifierFlags", Value::integer(0)}}));
    // The hot key is registered with zero flags, unlike code 8 with zero flags above.
    EXPECT_TRUE(m_hotKeys.isRegistered(96, 0));
}

TEST_F(HotKeyRegistryTest, RegisteringAKeyAgainKeepsItsHotKeyAndUnregisteringRemovesIt)
{
    m_registry.setGlobalShortcut(kPick, kKey);
    m_registry.registerGlobalShortcutWithUserDefaultsKey(kKey, [this] { ++m_presses; });
    // Registering again replaces the callback but keeps a single hot key, so a press adds only 10.
    m_registry.registerGlobalShortcutWithUserDefaultsKey(kKey, [this] { m_presses += 10; });
    EXPECT_EQ(m_hotKeys.registeredCount(), 1u);
    EXPECT_TRUE(m_hotKeys.press(8, kCommand | kOption));
    EXPECT_EQ(m_presses, 10);

    // Unregistering releases the hot key and removes the key from the watched list.
    m_registry.unregisterGlobalShortcutWithUserDefaultsKey(kKey);
    EXPECT_EQ(m_hotKeys.registeredCount(), 0u);
    EXPECT_TRUE(m_registry.registeredUserDefaultsHotKeys().empty());
    // The key no longer drives a hot key.
    m_defaults.setObject(kKey, Value::data(kOther.data()));
    EXPECT_EQ(m_hotKeys.registeredCount(), 0u);
}

} // namespace
