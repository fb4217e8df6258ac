/*
 * Runs each spawn as a fixed sequence over one record that the caller supplies. The base clears
 * the record's output, then hands the same record to three virtual steps, and the pointer they
 * leave in it becomes the result. Initialisation links the category into the host's list.
 */
#include "Game/Engine/General/Category.h"

#include "Game/Engine/General/GameHost.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/NodeList.h"

TAV_IMPLEMENT_CLASS(TCategory, TInstance, FACTORY_PRIORITY_DATA, 0);

void TSpawnArgs::Reset() { out_pInstance = nullptr; }

void TCategory::Initialize(bool bPropertiesRead)
{
    TInstance::Initialize(bPropertiesRead);
    // Set before OnPropertiesChanged, so code run from there already sees the right answer from
    // IsReadFromPackage.
    m_bReadFromPackage = bPropertiesRead;
    OnPropertiesChanged();
    IGameHost* pApplication = IGameHost::Get();
    // Without an application there is no list to join.
    if (!TAV_ASSERT(pApplication != NULL) || m_CategoryNode.IsLinked())
        return;
    pApplication->GetCategories().PushBack(&m_CategoryNode);
}

TInstance* TCategory::Spawn(TSpawnArgs& args)
{
    args.Reset();
    PrepareInstance(args);
    SetUpInstance(args);
    InitializeInstance(args);
    // Null when no step stored an instance, because Reset cleared the pointer first.
    return args.out_pInstance;
}

TSpawnArgs* TCategory::CreateSpawnArgs()
{
    TAV_ASSERT(false);
    return nullptr;
}

void TCategory::PrepareInstance(TSpawnArgs&) { TAV_ASSERT(false); }

void TCategory::SetUpInstance(TSpawnArgs&) { TAV_ASSERT(false); }

void TCategory::InitializeInstance(TSpawnArgs&) { TAV_ASSERT(false); }
