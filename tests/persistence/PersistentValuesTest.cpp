/*
 * Checks the typed wrappers that keep a cached value over one or more keys of a preferences store.
 * The fixture puts a MemoryPreferences behind them through ScopedPrefsStore, which is why the
 * wrappers are built from just a key and a default. An accepted change goes to the cache, the
 * store, a flush and then the listeners, while an equal or refused write leaves the store
 * untouched. Tests therefore look at both ends: what the wrapper returns, and what the store holds
 * and has counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "persistence/KeystoreValues.h"
#include "platform/core/Log.h"
#include "platform/prefs/MemoryPreferences.h"

namespace df {
namespace {

class PersistentValuesTest : public ::testing::Test {
protected:
    // Declared before scope because members are initialised in declaration order and scope takes
    // this pointer. Sharing it lets a test inspect the store behind the wrappers.
    std::shared_ptr<MemoryPreferences> memory = std::make_shared<MemoryPreferences>();
    ScopedPrefsStore scope{memory};
    LogCapture log;
};

TEST_F(PersistentValuesTest, FreshStoreReportsDefaultsAndWritesNothing) {
    KeystoreBoolValue sound("SoundOn", true);
    KeystoreIntValue effect("SelectedBallEffect", -1);
    KeystoreNonNegativeIntValue days("SubscriptionDays", -1);
    KeystoreFloatValue f("F", 0.5f);
    KeystoreDatetimeValue date("D", DateTime::FromUnixSeconds(1000));
    EXPECT_TRUE(sound.GetValue());
    EXPECT_EQ(effect.GetValue(), -1);
    EXPECT_EQ(days.GetValue(), -1);  // the default is not checked
    EXPECT_EQ(f.GetValue(), 0.5f);
    EXPECT_EQ(date.GetValue().ToUnixSeconds(), 1000);
    // Reading a default does not store it, so a key stays absent until a real change is made.
    EXPECT_EQ(memory->WriteCount(), 0);
}

TEST_F(PersistentValuesTest, EqualWriteIsSkippedAndChangeWritesFlushesAndNotifies) {
    KeystoreIntValue v("Level", 3);
    std::vector<int> seen;
    v.OnChange.Add([&](int x) { seen.push_back(x); });
    // True means the value was accepted, not that it changed: the equal write also returns true,
    // without a store write or an event.
    EXPECT_TRUE(v.SetValue(3));
    EXPECT_EQ(memory->WriteCount(), 0);
    EXPECT_TRUE(seen.empty());

    EXPECT_TRUE(v.SetValue(4));
    EXPECT_EQ(memory->WriteCount(), 1);
    EXPECT_EQ(memory->FlushCount(), 1);
    EXPECT_EQ(memory->GetInt("Level", 0), 4);
    EXPECT_EQ(seen, std::vector<int>{4});

    KeystoreFloatValue nan("N", std::numeric_limits<float>::quiet_NaN());
    // The write count stays at 1, left over from the Level change above.
    nan.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(memory->WriteCount(), 1);  // NaN equals NaN here
}

TEST_F(PersistentValuesTest, NegativeWritesAreRefusedAsAWholeWithTheMessage) {
    KeystoreNonNegativeIntValue gems("Gems", 0);
    gems.SetValue(5);
    int events = 0;
    gems.OnChange.Add([&](int) { ++events; });
    // 5 - 7 = -2 is refused outright, not clamped to 0. The message carries the sum that was
    // refused, not the -7 passed in.
    EXPECT_FALSE(gems.AddValue(-7));
    EXPECT_EQ(gems.GetValue(), 5);
    EXPECT_EQ(memory->GetInt("Gems", 0), 5);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "Attempt to set negative value | Key: Gems | Value: -2"), 1);

    KeystoreNonNegativeFloatValue f("Speed", 1.0f);
    EXPECT_FALSE(f.SetValue(-0.5f));
    EXPECT_EQ(log.Count(LogLevel::Error, "Attempt to set negative value | Key: Speed | Value: -0.5"), 1);
    // The save's table cannot hold NaN (SQLite stores it as NULL), so it is refused like a
    // negative value instead of being lost on restart; so are infinities.
    EXPECT_FALSE(f.SetValue(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(log.Count(LogLevel::Error, "Attempt to set non-finite value | Key: Speed | Value: nan"), 1);
    KeystoreFloatValue plain("Zoom", 2.0f);
    EXPECT_FALSE(plain.SetValue(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(log.Count(LogLevel::Error, "Attempt to set non-finite value | Key: Zoom | Value: inf"), 1);
    EXPECT_FLOAT_EQ(f.GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(plain.GetValue(), 2.0f);
    // A refused write does not create the key, so a restart would still find the default.
    EXPECT_FALSE(memory->HasKey("Zoom"));
}

TEST_F(PersistentValuesTest, BoolReadsAnyNonZeroAsTrueAndWrongKindAsDefault) {
    memory->SetInt("Old", 7);
    memory->SetString("Wrong", "1");
    // A stored 2.5 is not truncated to 2 for an integer reader; the kind differs, so the default 9
    // is returned.
    memory->SetFloat("WrongInt", 2.5f);
    EXPECT_TRUE(KeystoreBoolValue("Old", false).GetValue());
    EXPECT_FALSE(KeystoreBoolValue("Wrong", false).GetValue());
    EXPECT_EQ(KeystoreIntValue("WrongInt", 9).GetValue(), 9);

    KeystoreBoolValue b("B", false);
    b.SetValue(true);
    EXPECT_EQ(memory->GetInt("B", -1), 1);
}

// A date is stored as the decimal text of its Unix seconds, with the fraction floored:
// 1614852930.9 becomes 1614852930, and -1.5 becomes -2 where truncation would give -1.
TEST_F(PersistentValuesTest, DatesStoreWholeUtcSeconds) {
    // 2021-03-04T10:15:30.900Z
    DateTime precise = DateTime::FromUnixSeconds(1614852930).AddSeconds(0.9);
    {
        KeystoreDatetimeValue d("When", DateTime::MinValueUtc());
        d.SetValue(precise);
        EXPECT_EQ(d.GetValue().ticks, precise.ticks);  // the cache keeps full precision
    }
    EXPECT_EQ(memory->GetString("When", ""), "1614852930");
    // A new wrapper starts without the first one's cache, so it shows what was really stored: the
    // 0.9 seconds are gone.
    KeystoreDatetimeValue reread("When", DateTime::MinValueUtc());
    EXPECT_EQ(reread.GetValue(), DateTime::FromUnixSeconds(1614852930));
    EXPECT_EQ(reread.GetValue().kind, DateTimeKind::Utc);

    KeystoreDatetimeValue first("First", DateTime::MinValueUtc());
    EXPECT_EQ(KeystoreDatetimeValue::Encode(first.GetValue()), "-62135596800");
    // Writing 5 first matters: MinValueUtc is this wrapper's default, so writing it straight away
    // would be skipped as equal and leave no key.
    first.SetValue(DateTime::FromUnixSeconds(5));
    first.SetValue(DateTime::MinValueUtc());
    EXPECT_EQ(memory->GetString("First", ""), "-62135596800");
    // The default differs from the stored date, so a match can only come from the store.
    EXPECT_EQ(KeystoreDatetimeValue("First", DateTime::FromUnixSeconds(1)).GetValue(), DateTime::MinValueUtc());

    // Before 1970 rounds toward negative infinity.
    EXPECT_EQ(KeystoreDatetimeValue::Encode(DateTime::FromUnixSeconds(-2).AddSeconds(0.5)), "-2");

    memory->SetString("Broken", "soon");
    EXPECT_EQ(KeystoreDatetimeValue("Broken", DateTime::FromUnixSeconds(77)).GetValue().ToUnixSeconds(), 77);
}

// Dates at and past the ends of the range saturate instead of overflowing 64 bits.
TEST_F(PersistentValuesTest, DatesSaturateAtTheEndsOfTheirRange) {
    const DateTime last{DateTime::MaxTicks, DateTimeKind::Utc};
    const DateTime first = DateTime::MinValueUtc();
    struct Case {
        const char* what;
        DateTime got;
        int64_t ticks;
    };
    // Each row pushes one operation past an end of the range. Not-a-number counts as the start of
    // the range, and the largest Unix second stops at a whole second, so its expected ticks are
    // built from MaxUnixSeconds instead of MaxTicks.
    const Case cases[] = {
        {"a day after the last", last.AddDays(1), DateTime::MaxTicks},
        {"1e300 seconds on", first.AddSeconds(1e300), DateTime::MaxTicks},
        {"a day before the first", first.AddDays(-1), 0},
        {"not-a-number seconds", last.AddSeconds(std::nan("")), 0},
        {"the largest Unix second", DateTime::FromUnixSeconds(std::numeric_limits<int64_t>::max()),
         DateTime::UnixEpochTicks + DateTime::MaxUnixSeconds * DateTime::TicksPerSecond},
        {"the smallest Unix second", DateTime::FromUnixSeconds(std::numeric_limits<int64_t>::min()), 0},
        {"a local tick count past the end", DateTime{std::numeric_limits<int64_t>::max(), DateTimeKind::Local}.ToUniversalTime(),
         DateTime::MaxTicks},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got.ticks, c.ticks) << c.what;
    // Built from raw ticks, so no clamping has happened yet; ToUnixSeconds has to do it.
    const DateTime belowFirst{std::numeric_limits<int64_t>::min(), DateTimeKind::Utc};
    EXPECT_EQ(belowFirst.ToUnixSeconds(), DateTime::MinUnixSeconds);
    // Years 1 to 9999 span about 3.155e11 seconds, so the difference must come out whole and not
    // wrap.
    EXPECT_GT(last.SecondsSince(first), 3e11);

    // This parses as a number, so it saturates and is logged; text that is no number, like "soon"
    // above, yields the default instead.
    memory->SetString("Far", "9223372036854775807");
    KeystoreDatetimeValue far("Far", first);
    EXPECT_EQ(far.GetValue().ToUnixSeconds(), DateTime::MaxUnixSeconds);
    EXPECT_EQ(log.Count(LogLevel::Error, "Stored date 9223372036854775807 is outside years 1 to 9999"), 1);
}

TEST_F(PersistentValuesTest, ArrayElementsLiveUnderKeyPlusIndexAndCheckBounds) {
    KeystoreBoolArray owned("BallMeshBought", 27, false);
    std::vector<std::pair<int, bool>> seen;
    owned.OnChange.Add([&](int i, bool v) { seen.emplace_back(i, v); });
    owned.SetValueAt(26, true);
    EXPECT_EQ(memory->GetInt("BallMeshBought26", 0), 1);
    owned.SetValueAt(26, true);
    EXPECT_EQ(seen.size(), 1u);
    // Valid indices are 0 to 26. The bounds check comes before the store is touched, so no
    // BallMeshBought27 key appears.
    EXPECT_THROW(owned.SetValueAt(27, true), std::out_of_range);
    EXPECT_THROW(owned.GetValueAt(-1), std::out_of_range);
    EXPECT_FALSE(memory->HasKey("BallMeshBought27"));
}

TEST_F(PersistentValuesTest, DictionaryWriteOfZeroCreatesAbsentEntry) {
    KeystoreIntIntDictionary stars("LevelStars");
    EXPECT_FALSE(stars.HasValue(12));
    EXPECT_EQ(stars.GetValue(12), 0);
    int events = 0;
    stars.OnChange.Add([&](int, int) { ++events; });
    // The entry already reads as 0, but it is absent, so this still writes and notifies. The
    // second zero finds it present and is skipped, leaving one event.
    stars.SetValue(12, 0);
    EXPECT_TRUE(stars.HasValue(12));
    EXPECT_TRUE(memory->HasKey("LevelStars12"));
    stars.SetValue(12, 0);
    EXPECT_EQ(events, 1);
    stars.SetValue(12, 3);
    EXPECT_EQ(memory->GetInt("LevelStars12", 0), 3);
}

TEST_F(PersistentValuesTest, TwoWrappersOnOneKeyKeepTheirOwnCache) {
    KeystoreIntValue a("Shared", 0);
    KeystoreIntValue b("Shared", 0);
    a.SetValue(5);
    // b took its value when it was built, before a wrote 5; only RefreshValue goes back to the
    // store.
    EXPECT_EQ(b.GetValue(), 0);
    EXPECT_EQ(b.RefreshValue(), 5);
}

}  // namespace
}  // namespace df
