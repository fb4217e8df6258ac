/*
 * Checks that a member's byte offset, taken from a member pointer, leads from an object to that
 * member and back. Also checks that a null pointer passes through without complaint when the
 * offset is 0.
 */
#include "TAV/Core/FastCast.h"

#include "Support/AssertionCapture.h"

#include <gtest/gtest.h>

namespace {

struct Base {
    virtual ~Base() = default;
    int m_nFirst = 1;
    double m_fSecond = 2.0;
};

struct Derived : Base {
    char m_cThird = '3';
};

TEST(FastCast, RoundTripsBetweenAnObjectAndItsMember)
{
    Derived object;
    ptrdiff_t nOffset = OffsetOfMember(&Derived::m_fSecond);
    EXPECT_EQ(reinterpret_cast<char*>(&object.m_fSecond) - reinterpret_cast<char*>(&object), nOffset);

    double* pSecond = fast_cast<double>(&object, nOffset);
    EXPECT_EQ(&object.m_fSecond, pSecond);
    // Negating the offset moves the address back by the same number of bytes, so the cast ends at
    // the start of the object again.
    EXPECT_EQ(&object, fast_cast<Derived>(pSecond, -nOffset));

    const Derived& constant = object;
    const char* pThird = fast_cast<const char>(&constant, OffsetOfMember(&Derived::m_cThird));
    EXPECT_EQ('3', *pThird);

    // A member of the base class, named through the derived class.
    double Derived::*pInherited = &Base::m_fSecond;
    EXPECT_EQ(nOffset, OffsetOfMember(pInherited));
}

TEST(FastCast, NullCrossesOnlyAZeroOffset)
{
    Derived* pNull = nullptr;
    EXPECT_EQ(nullptr, fast_cast<Base>(pNull, 0));

    TestSupport::ExpectAssertions expected;
    // Added blindly, the offset would turn null into address 8; the cast asserts once and still
    // answers null.
    EXPECT_EQ(nullptr, fast_cast<double>(pNull, 8));
    ASSERT_EQ(1u, expected.Count());
    EXPECT_EQ("nOffset == 0 || p != NULL", expected.Captured()[0].sExpression);
    EXPECT_EQ("fast_cast only works on non-zero pointers", expected.Captured()[0].sMessage);
}

} // namespace
