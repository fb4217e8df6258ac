#include "Game/Engine/MoviePlayer/MovieCategory.h"

#include "Game/Engine/MoviePlayer/MovieXbox.h"
#include "Kits/RenderWare/RwXboxDevice.h"
#include "Platform/Movies/SoundStream.h"
#include "TAV/Core/AssetPath.h"
#include "TAV/Core/ErrorReporter.h"
#include "TAV/Core/SnapshotValues.h"
#include "TAV/Design/NamedValue.h"
#include "TAV/Design/PropertyBlock.h"

TAV_IMPLEMENT_CLASS(TMovieCategory, TCategory, FACTORY_PRIORITY_CONTROLLER, 1);

TAV_PROPERTIES(TMovieCategory) {
    TAV_PROPERTY(STRING, "Filename", GetFilename);
}

void TMovieCategory::Check(IErrorReporter* pReporter)
{
    TCategory::Check(pReporter);
    if (GetFilename() == NULL)
        ReportCheckFailed(pReporter, this, "(GetFilename() != NULL)");
}

template <class TArchive>
void TMovieCategory::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Filename", m_sFilename);
}

void TMovieCategory::WriteProperties(IArchiveWriter* pWriter)
{
    TCategory::WriteProperties(pWriter);
    ExchangeProperties(pWriter);
}

void TMovieCategory::ReadProperties(IArchiveReader* pReader)
{
    TCategory::ReadProperties(pReader);
    ExchangeProperties(pReader);
    // Movies are looked for by their name alone: no extension, default file or subfolder.
    ResolveAssetPath(pReader, m_sFilename.GetString(), decltype(m_sFilename)::MAX_LENGTH, nullptr, "", "", true);
}

void TMovieCategory::WriteSnapshot(TSnapshot* pSnapshot)
{
    TCategory::WriteSnapshot(pSnapshot);
    pSnapshot->WriteString(m_sFilename);
}

void TMovieCategory::ReadSnapshot(TSnapshot* pSnapshot)
{
    TCategory::ReadSnapshot(pSnapshot);
    pSnapshot->ReadString(std::span<char>(m_sFilename.GetString(), decltype(m_sFilename)::MAX_LENGTH));
}

TSpawnArgs* TMovieCategory::CreateSpawnArgs() { return new TMovieSpawnArgs; }

void TMovieCategory::PrepareInstance(TSpawnArgs& args)
{
    TAV_ASSERT(args.out_pInstance == NULL);
    if (args.out_pInstance == nullptr)
        args.out_pInstance = TMovieXbox::GetFactory()->CreateInstance(0);
}

void TMovieCategory::SetUpInstance(TSpawnArgs& args)
{
    TMovie* pMovie = TypeCast<TMovie>(args.out_pInstance);
    TMovieXbox* pMovieXbox = TypeCast<TMovieXbox>(pMovie);
    if (pMovieXbox == nullptr)
        return;
    pMovieXbox->m_pd3dDevice = RwXboxGetCurrentD3DDevice();
    pMovieXbox->m_pDSound = Platform::SoundDeviceGet();
    pMovieXbox->SetMovieCategory(this);
}

void TMovieCategory::InitializeInstance(TSpawnArgs& args)
{
    if (TInstance* pInstance = args.out_pInstance)
        pInstance->Initialize(false);
}
