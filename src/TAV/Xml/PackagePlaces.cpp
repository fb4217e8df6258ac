/*
 * Remembers where packages made instances, bound names and left references unresolved, so that
 * later loads can name those lines in their messages. Loads write through the free functions into
 * one static object, whose tables share a set of file names. As an instance hook, that object
 * drops an instance's place when the instance dies, and first reports it if the
 * TContextReplacement then in force belongs to another file. Terminate empties all the tables.
 */
#include "TAV/Xml/PackagePlaces.h"

#include "TAV/Core/DataError.h"
#include "TAV/Core/DescribeInstance.h"
#include "TAV/Core/Instance.h"
#include "TAV/Core/InstanceHook.h"
#include "TAV/Core/Module.h"
#include "TAV/Core/Text.h"

#include <map>
#include <set>
#include <unordered_map>

namespace {

// The innermost replacement in force, NULL outside one; OnDestroy has no other way to learn which
// load is destroying the instance.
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
        m_NamePlaces.clear();
        m_Unreached.clear();
        // Cleared last, because the entries of the other tables point to its strings.
        m_Files.clear();
    }

    void OnInitialize(TInstance*) override {}

    void OnDestroy(TInstance* pInstance) override
    {
        const auto it = m_Places.find(pInstance);
        if (it == m_Places.end())
            return;
        // A package that replaces its own instances is not told of; only another file's load is,
        // and only for an instance noted as outside its package's contexts. The report needs the
        // place, so it comes before the erase.
        if (s_pReplacement != nullptr && it->second.m_bOutsideItsPackage && s_pReplacement->GetFile() != *it->second.m_pFile)
            ReportDestroyedStranger(pInstance, it->second, *s_pReplacement);
        m_Places.erase(it);
    }

    void Note(const TInstance* pInstance, const std::string& sFile, uint32_t nLine, bool bOutsideItsPackage)
    {
        // The insert gives back the string already held when the file is known, so all places of
        // one file share one string.
        const std::string* pFile = &*m_Files.insert(sFile).first;
        m_Places[pInstance] = {pFile, nLine, bOutsideItsPackage};
    }

    const TPackagePlace* Find(const TInstance* pInstance) const
    {
        const auto it = m_Places.find(pInstance);
        return it != m_Places.end() ? &it->second : nullptr;
    }

    void NoteName(uint32_t nId, const std::string& sFile, uint32_t nLine)
    {
        const std::string* pFile = &*m_Files.insert(sFile).first;
        // Unlike Note, which overwrites, this leaves an existing entry alone. The flag concerns
        // instances only and is false for names.
        m_NamePlaces.try_emplace(nId, TPackagePlace{pFile, nLine, false});
    }

    void NoteUnreached(std::string_view sName, const std::string& sFile, uint32_t nLine, std::string sWhat)
    {
        const std::string* pFile = &*m_Files.insert(sFile).first;
        // The lower-case key makes names compare without regard to case; several references to one
        // name are all kept.
        m_Unreached.emplace(LowerCaseAscii(sName), TUnreached{pFile, nLine, std::move(sWhat)});
    }

    void TellReached(std::string_view sName, const std::string& sFile, uint32_t nLine)
    {
        const auto range = m_Unreached.equal_range(LowerCaseAscii(sName));
        for (auto it = range.first; it != range.second; ++it) {
            const TUnreached& reference = it->second;
            const std::string sMessage = reference.m_sWhat + ": " + std::string(sName) + " is made by " +
                                         std::string(PackageFileName(sFile)) + " (" + std::to_string(nLine) + "), which is read after " +
                                         std::string(PackageFileName(*reference.m_pFile)) +
                                         ": a reference reaches only the instances of its own package and of the packages "
                                         "read before it";
            // The error stands at the reference's line, since that is the text that failed to
            // reach; the message names the place of the instance.
            DataErrorFailed(reference.m_pFile->c_str(), static_cast<int>(reference.m_nLine), sMessage.c_str());
        }
        // Each reference is told once: a later instance of the same name finds nothing here.
        m_Unreached.erase(range.first, range.second);
    }

    const TPackagePlace* FindName(uint32_t nId) const
    {
        const auto it = m_NamePlaces.find(nId);
        return it != m_NamePlaces.end() ? &it->second : nullptr;
    }

private:
    // Reads the context and the label from the instance itself, so it must be called while the
    // instance can still be read.
    static void ReportDestroyedStranger(const TInstance* pInstance, const TPackagePlace& place,
                                        const TContextReplacement& replacement)
    {
        const std::string sContext = std::to_string(pInstance->GetContext());
        const std::string sMessage = std::string(LabelInstance(pInstance)) + " (Context " + sContext + ") is destroyed when " +
                                     std::string(PackageFileName(replacement.GetFile())) + " loads, which replaces context " +
                                     sContext + ": an instance of context " + sContext + " belongs in that package";
        DataErrorFailed(place.m_pFile->c_str(), static_cast<int>(place.m_nLine), sMessage.c_str());
    }

    // The address serves as the key, so an entry must go with its instance, or a later instance at
    // the same address would inherit its place.
    std::unordered_map<const TInstance*, TPackagePlace> m_Places;
    std::unordered_map<uint32_t, TPackagePlace> m_NamePlaces;
    struct TUnreached {
        const std::string* m_pFile;
        uint32_t m_nLine;
        std::string m_sWhat;
    };
    // In the order the references were met.
    std::multimap<std::string, TUnreached> m_Unreached;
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

void NoteNamePlace(uint32_t nId, const std::string& sFile, uint32_t nLine) { s_PackagePlaces.NoteName(nId, sFile, nLine); }

const TPackagePlace* FindNamePlace(uint32_t nId) { return s_PackagePlaces.FindName(nId); }

void NoteUnreachedReference(std::string_view sName, const std::string& sFile, uint32_t nLine, std::string sWhat)
{
    s_PackagePlaces.NoteUnreached(sName, sFile, nLine, std::move(sWhat));
}

void TellReachedLate(std::string_view sName, const std::string& sFile, uint32_t nLine)
{
    s_PackagePlaces.TellReached(sName, sFile, nLine);
}

// Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
// returned. The view points into sPath and lives no longer than its text.
std::string_view PackageFileName(std::string_view sPath) { return sPath.substr(sPath.find_last_of("\\/") + 1); }

// Only a reference to sFile is kept, so the string must outlive this object. Saving the outer
// replacement lets loads nest, provided that the objects end in the reverse order of their making.
TContextReplacement::TContextReplacement(const std::string& sFile) : m_sFile(sFile), m_pOuter(s_pReplacement)
{
    s_pReplacement = this;
}

TContextReplacement::~TContextReplacement() { s_pReplacement = m_pOuter; }
