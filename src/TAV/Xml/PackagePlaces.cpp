#include "TAV/Xml/PackagePlaces.h"

#include "TAV/Core/DataError.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/InstanceHook.h"
#include "TAV/Core/Module.h"

#include <set>
#include <unordered_map>

namespace {

TContextReplacement* s_pReplacement = nullptr;

// The places, kept from the start of the object model to its end; a place goes with its instance.
class TPackagePlaces final : public TModule, public TInstanceHook {
public:
    TPackagePlaces() : TModule(0), TInstanceHook(0) {}

    void Initialize() override { Register(); }

    void Terminate() override
    {
        Unregister();
        m_Places.clear();
        m_Files.clear();
    }

    void OnInitialize(TInstance*) override {}

    void OnDestroy(TInstance* pInstance) override
    {
        const auto it = m_Places.find(pInstance);
        if (it == m_Places.end())
            return;
        if (s_pReplacement != nullptr && it->second.m_bOutsideItsPackage && s_pReplacement->GetFile() != *it->second.m_pFile)
            ReportDestroyedStranger(pInstance, it->second, *s_pReplacement);
        m_Places.erase(it);
    }

    void Note(const TInstance* pInstance, const std::string& sFile, uint32_t nLine, bool bOutsideItsPackage)
    {
        const std::string* pFile = &*m_Files.insert(sFile).first;
        m_Places[pInstance] = {pFile, nLine, bOutsideItsPackage};
    }

    const TPackagePlace* Find(const TInstance* pInstance) const
    {
        const auto it = m_Places.find(pInstance);
        return it != m_Places.end() ? &it->second : nullptr;
    }

private:
    static void ReportDestroyedStranger(const TInstance* pInstance, const TPackagePlace& place,
                                        const TContextReplacement& replacement)
    {
        const std::string sContext = std::to_string(pInstance->GetContext());
        const std::string sMessage = std::string(LabelInstance(pInstance)) + " (Context " + sContext + ") is destroyed when " +
                                     std::string(PackageFileName(replacement.GetFile())) + " loads, which replaces context " +
                                     sContext + ": an instance of context " + sContext + " belongs in that package";
        DataErrorFailed(place.m_pFile->c_str(), static_cast<int>(place.m_nLine), sMessage.c_str());
    }

    std::unordered_map<const TInstance*, TPackagePlace> m_Places;
    // Node-based: a place's file name stays where it is.
    std::set<std::string> m_Files;
};

TPackagePlaces s_PackagePlaces;

} // namespace

void NotePackagePlace(const TInstance* pInstance, const std::string& sFile, uint32_t nLine, bool bOutsideItsPackage)
{
    s_PackagePlaces.Note(pInstance, sFile, nLine, bOutsideItsPackage);
}

const TPackagePlace* FindPackagePlace(const TInstance* pInstance) { return s_PackagePlaces.Find(pInstance); }

std::string_view PackageFileName(std::string_view sPath) { return sPath.substr(sPath.find_last_of("\\/") + 1); }

TContextReplacement::TContextReplacement(const std::string& sFile) : m_sFile(sFile), m_pOuter(s_pReplacement)
{
    s_pReplacement = this;
}

TContextReplacement::~TContextReplacement() { s_pReplacement = m_pOuter; }
