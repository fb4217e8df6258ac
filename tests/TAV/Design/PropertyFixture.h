#pragma once
// A running object model with one TTestValues instance, and its declared properties by name.
#include "TAV/Design/FactoryNode.h"

#include "PropertyTestClasses.h"
#include "TAV/Core/ObjectModelFixture.h"

#include <string>

class PropertyTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        m_pValues = Create<TTestValues>();
    }

    static TFactoryNode* Member(const char* pName) { return FindMember(TTestValues::GetMemberList(), pName); }

    // The property's text on the instance (or on another one).
    std::string Text(const char* pName, TInstance* pInstance = nullptr)
    {
        char sText[256] = "untouched";
        Member(pName)->ToText(pInstance != nullptr ? pInstance : m_pValues, sText);
        return sText;
    }

    bool FromText(const char* pName, const char* pText) { return Member(pName)->FromText(m_pValues, pText); }

    TTestValues* m_pValues = nullptr;
};
