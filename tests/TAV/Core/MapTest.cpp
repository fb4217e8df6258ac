/*
 * Tests the string hash and the bucketed hash map built on integer, text and pointer keys. Entries
 * whose keys fall into the same bucket form a chain with the newest in front, and a walk goes
 * through the buckets in order, which is why several tests can expect an exact key sequence. A map
 * needs a bucket count, from its constructor or from Init, before it can store anything. Removal,
 * reuse of freed places and walking during removal are covered as well.
 */
#include "TAV/Core/Map.h"

#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;

// The iterator starts before the first entry, so Next has to succeed once before Get may be used;
// on an empty map the loop body never runs.
template <class K, class V>
std::vector<K> KeysInWalkOrder(const TMap<K, V>& map)
{
    std::vector<K> keys;
    for (typename TMap<K, V>::TIterator it(&map); it.Next();)
        keys.push_back(it.Get()->Key);
    return keys;
}

TEST(HashString, FoldsCaseAndTakesCharactersAsSignedBytes)
{
    struct Case {
        const char* pText;
        uint32_t nMask;
        uint32_t nHash;
    };
    // Each step multiplies the hash so far by 8 and adds the next character. The ignore-case mask
    // clears bit 5, so "ab" gives 65 * 8 + 66 = 586, while the full mask leaves "a" at 97.
    const Case cases[] = {
        {"", HASH_IGNORE_CASE, 0},
        {"A", HASH_IGNORE_CASE, 65},
        {"a", HASH_IGNORE_CASE, 65},
        {"a", 0xFFFFFFFF, 97},
        {"ab", HASH_IGNORE_CASE, 65 * 8 + 66},
        {"\xE9", HASH_IGNORE_CASE, 0x3FFFFFC9}, // 0xFFFFFFE9 without bit 5, cut to 30 bits
        {"TApplication", HASH_IGNORE_CASE, HashString("TAPPLICATION", 0xFFFFFFFF)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pText);
        EXPECT_EQ(test.nHash, HashString(test.pText, test.nMask));
    }
    // Long texts carry the top bits back in and stay within 30 bits.
    std::string sLong(100, 'z');
    EXPECT_EQ(HashString(sLong.c_str(), HASH_IGNORE_CASE), HashString(std::string(100, 'Z').c_str(), HASH_IGNORE_CASE));
    EXPECT_EQ(0u, HashString(sLong.c_str(), HASH_IGNORE_CASE) & 0xC0000000);
}

TEST(Map, CollidingKeysShareABucketNewestFirst)
{
    TMap<uint32_t, int> map(257);
    map.Set(0, 100);
    // With 257 buckets, keys 0 and 257 both land in bucket 0 and key 1 in bucket 1, which gives
    // the walk 257, 0, 1.
    map.Set(257, 200);
    map.Set(1, 300);
    ASSERT_NE(nullptr, map.Find(0));
    EXPECT_EQ(100, map.Find(0)->Value);
    EXPECT_EQ(200, map.Find(257)->Value);
    // 514 also belongs to bucket 0, so the search must compare keys and not just find a filled
    // bucket.
    EXPECT_EQ(nullptr, map.Find(514));
    EXPECT_EQ((std::vector<uint32_t>{257, 0, 1}), KeysInWalkOrder(map));

    // Setting a key that is present replaces its value in place; the walk still counts three
    // entries.
    map.Set(257, 201);
    EXPECT_EQ(201, map.Find(257)->Value);
    EXPECT_EQ(3u, KeysInWalkOrder(map).size());
}

TEST(Map, TextKeysIgnoreCaseAndKeepTheKeyText)
{
    TMap<const char*, uint32_t> map(257);
    static const char sName[] = "TApplication";
    auto* pEntry = map.Set(sName, 0x1234);
    // Compares pointers, not text: the entry holds the caller's pointer, so key text must live as
    // long as its entry.
    EXPECT_EQ(sName, pEntry->Key);
    EXPECT_EQ(pEntry, map.Find("tapplication"));
    EXPECT_EQ(pEntry, map.Find("TAPPLICATION"));
    EXPECT_EQ(nullptr, map.Find("TApplicationX"));
    EXPECT_EQ(pEntry, map.GetOrAdd("tApplication"));

    auto* pNew = map.GetOrAdd("TGameData");
    // An entry added by GetOrAdd starts with a zero value.
    EXPECT_EQ(0u, pNew->Value);
    EXPECT_EQ(2u, KeysInWalkOrder(map).size());
}

TEST(Map, PointerKeysCompareByAddress)
{
    int a = 0;
    int b = 0;
    TMap<int*, const char*> map(257);
    map.Set(&a, "a");
    map.Set(&b, "b");
    EXPECT_STREQ("a", map.Find(&a)->Value);
    EXPECT_STREQ("b", map.Find(&b)->Value);
    EXPECT_EQ(nullptr, map.Find(nullptr));
}

TEST(Map, WithoutBucketsAssertsAndStoresNothing)
{
    TMap<uint32_t, int> map;
    ExpectAssertions expected;
    EXPECT_EQ(nullptr, map.Find(1));
    EXPECT_EQ(nullptr, map.Set(1, 2));
    EXPECT_EQ(nullptr, map.GetOrAdd(3));
    // One assertion for each of the three calls; each also returns null, so callers must check the
    // result.
    EXPECT_EQ(3u, expected.Count());
    EXPECT_TRUE(expected.Saw("m_nSize > 0"));
    EXPECT_TRUE(KeysInWalkOrder(map).empty());
}

TEST(Map, RemoveAllKeepsTheBucketsAndClearDropsThem)
{
    TMap<uint32_t, int> map(7);
    for (uint32_t i = 0; i < 20; ++i)
        map.Set(i, static_cast<int>(i));
    // The buckets survive, so Set works again at once. After Clear the map is like one built
    // without a size and needs Init first.
    map.RemoveAll();
    EXPECT_EQ(nullptr, map.Find(3));
    map.Set(3, 4);
    EXPECT_EQ(4, map.Find(3)->Value);

    map.Clear();
    {
        ExpectAssertions expected;
        EXPECT_EQ(nullptr, map.Find(3));
        EXPECT_EQ(1u, expected.Count());
    }
    map.Init(3);
    map.Set(9, 1);
    map.Init(5); // a second Init starts afresh
    EXPECT_EQ(nullptr, map.Find(9));
}

TEST(Map, RemoveTakesOutOneEntryAndIgnoresStrangers)
{
    TMap<uint32_t, int> map(257);
    auto* pFirst = map.Set(0, 1);
    auto* pMiddle = map.Set(257, 2);
    map.Set(514, 3);
    // The chain is 514, 257, 0, so this unlinks an entry with neighbours on both sides.
    map.Remove(pMiddle);
    EXPECT_EQ((std::vector<uint32_t>{514, 0}), KeysInWalkOrder(map));

    TMap<uint32_t, int> other(257);
    auto* pStranger = other.Set(0, 9);
    // The stranger has key 0, just like an entry of this map, so removal has to go by the entry's
    // identity and not by its key.
    map.Remove(pStranger);
    map.Remove(nullptr);
    EXPECT_EQ(pFirst, map.Find(0));
    EXPECT_EQ(pStranger, other.Find(0));
}

TEST(Map, EntriesKeepTheirValuesThroughRemovalsReuseAndRemoveAll)
{
    // Values that own memory: a place used again or a block filled again must hold the new value
    // whole, and every old one must be gone (the address sanitizer tells of one lost or freed twice).
    TMap<uint32_t, std::string> map(101);
    // Forty characters and more exceed the usual short-string buffer, so each value owns heap
    // memory. The number differs for each key and round: key 10 in round 1 gives 71.
    const auto fnValue = [](uint32_t nKey, int nRound) {
        return std::string(40, 'a') + std::to_string(nKey * 7 + nRound);
    };
    for (uint32_t i = 0; i < 5000; ++i)
        map.Set(i, fnValue(i, 0));
    for (uint32_t i = 0; i < 5000; i += 2)
        map.Remove(map.Find(i));
    // 2500 even keys were removed and 2500 new ones follow, so freed places can be used again and
    // the total returns to 5000.
    for (uint32_t i = 5000; i < 7500; ++i)
        map.Set(i, fnValue(i, 1));
    for (uint32_t i = 0; i < 7500; ++i) {
        SCOPED_TRACE(i);
        const auto* pEntry = map.Find(i);
        if (i < 5000 && i % 2 == 0) {
            EXPECT_EQ(nullptr, pEntry);
            continue;
        }
        ASSERT_NE(nullptr, pEntry);
        EXPECT_EQ(fnValue(i, i < 5000 ? 0 : 1), pEntry->Value);
    }
    EXPECT_EQ(5000u, KeysInWalkOrder(map).size());

    map.RemoveAll();
    EXPECT_TRUE(KeysInWalkOrder(map).empty());
    for (uint32_t i = 0; i < 3000; ++i)
        map.Set(i * 3, fnValue(i, 2));
    // Key 2997 is 999 * 3; 2998 is no multiple of 3 and was never set.
    EXPECT_EQ(fnValue(999, 2), map.Find(2997)->Value);
    EXPECT_EQ(nullptr, map.Find(2998));
    EXPECT_EQ(3000u, KeysInWalkOrder(map).size());
}

TEST(Map, WalkerToleratesRemovalOfTheCurrentEntry)
{
    TMap<uint32_t, int> map(4);
    for (uint32_t i = 0; i < 12; ++i)
        map.Set(i, static_cast<int>(i));
    int nVisited = 0;
    for (TMap<uint32_t, int>::TIterator it(&map); it.Next();) {
        ++nVisited;
        // The iterator must already know how to go on before this entry is unlinked, or the walk
        // would lose the rest of the chain.
        if (it.Get()->Key % 2 == 0)
            map.Remove(it.Get());
    }
    EXPECT_EQ(12, nVisited);
    // Four buckets held 8 4 0, 9 5 1, 10 6 2 and 11 7 3; removing the even keys empties the first
    // and third.
    EXPECT_EQ((std::vector<uint32_t>{9, 5, 1, 11, 7, 3}), KeysInWalkOrder(map));

    ExpectAssertions expected;
    TMap<uint32_t, int>::TIterator none(nullptr);
    EXPECT_FALSE(none.Next());
    EXPECT_EQ("pMap != NULL", expected.Expressions());
}

} // namespace
