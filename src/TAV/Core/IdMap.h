#pragma once
// The id map: the one registry that binds 32-bit ids to names and to the live instance that
// carries each id. It holds every static name id from start-up on, and at run time the names
// that packages bind and the ids that instances take. Name lookups ignore letter case.
#include "TAV/Core/Map.h"
#include "TAV/Core/Module.h"

#include <cstdint>

class TInstance;

class TIdMap final : public TModule {
public:
    struct TIdInfo {
        // A static registration's own text, or a private copy that the entry owns.
        const char* Name;
        TInstance* Instance;
        // Static registrations keep their name for the life of the program.
        bool IsRegistered;
    };

    TIdMap();
    ~TIdMap() override;

    // Usable from Initialize to Terminate; the id map is the first module to start and the
    // last to stop.
    void Initialize() override;
    void Terminate() override;

    void RegisterStatic(const char* pName, uint32_t nValue);
    // Removes a run-time entry; an unknown id is ignored.
    void Unregister(uint32_t nId);
    // False when the name is taken by another id or the id is a static one (whose name is
    // fixed); a NULL name binds nothing and answers true.
    bool SetName(uint32_t nId, const char* pNewName);
    // Clears the instance of the former id's entry and records the instance under its current id.
    void SetInstance(TInstance* pInstance, uint32_t nFormerId);
    // Clears the instance of the id's entry; the id keeps its name.
    void ClearInstance(uint32_t nId);

    // NULL, false, 0 and NULL before Initialize and for unknown ids or names.
    const char* GetName(uint32_t nId) const;
    bool FindId(const char* pName, uint32_t& nId) const;
    uint32_t GetId(const char* pName) const;
    TInstance* GetInstance(uint32_t nId) const;

    // Prints every entry on the debugger output, bucket by bucket.
    void Dump() const;

private:
    // Unbinds the entry's name and frees it when the entry owns it.
    void UnbindName(TIdInfo& info);

    TMap<uint32_t, TIdInfo> m_MapIdToInfo;
    TMap<const char*, uint32_t> m_MapNameToId;
};

TIdMap& GetIdMap();
