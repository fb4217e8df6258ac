/*
 * Brings declared global instances to life in two passes over the factories. Each declaration
 * links itself into its factory when constructed; CreateGlobalInstances builds instances from
 * these declarations, and InitializeGlobalInstances then walks the instances the factories hold.
 * Creation has to come first, for the second pass sees only what is already in the lists.
 */
#include "TAV/Core/GlobalInstance.h"

#include "TAV/Core/Factory.h"

TGlobalInstanceDeclaration::TGlobalInstanceDeclaration(TFactory* pFactory, uint8_t nContext) : m_nContext(nContext)
{
    pFactory->AddGlobalDeclaration(this);
}

void CreateGlobalInstances(TContextMask nContextMask, uint32_t nCreationArg)
{
    for (TFactory::TListIterator it(GetFactoryList()); it.Next();) {
        TFactory* pFactory = it.Get();
        for (TGlobalInstanceDeclaration* pDeclaration = pFactory->GetGlobalDeclarations(); pDeclaration != nullptr;
             pDeclaration = pDeclaration->GetNext()) {
            if (!ContextInMask(nContextMask, pDeclaration->GetContext()))
                continue;
            // The instance takes its declaration's context, as a package's instances take theirs.
            const uint8_t nFormerContext = g_nCurrentContext;
            g_nCurrentContext = pDeclaration->GetContext();
            TInstance* pInstance = pDeclaration->Create(nCreationArg);
            // Restored before the next declaration, so the caller finds its own context again
            // whatever Create answered.
            g_nCurrentContext = nFormerContext;
            // A declaration may decline by answering NULL; nothing then joins the list.
            if (pInstance != nullptr)
                pFactory->AddGlobalInstance(pInstance);
        }
    }
}

void InitializeGlobalInstances(TContextMask nContextMask, bool bPropertiesRead)
{
    for (TFactory::TListIterator it(GetFactoryList()); it.Next();)
        for (TInstance::TListIterator itInstance(it.Get()->GetInstanceList(0)); itInstance.Next();)
            if (MatchesContextMask(nContextMask, itInstance.Get()))
                itInstance.Get()->Initialize(bPropertiesRead);
}
