#include "Game/Engine/MoviePlayer/MovieCategory.h"

#include "Game/Engine/MoviePlayer/MovieXbox.h"
#include "Kits/RenderWare/RwXboxDevice.h"
#include "Platform/Movies/SoundStream.h"
#include "TAV/Core/AssetPath.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <type_traits>

TAV_IMPLEMENT_CLASS(TMovieCategory, TCategory, FACTORY_PRIORITY_CONTROLLER, 1);
TAV_IMPLEMENT_FIELDS(TMovieCategory, TCategory);

TAV_PROPERTIES(TMovieCategory) {
    TAV_REQUIRED_PROPERTY(STRING, "Filename", GetFilename);
}

template <class TArchive>
void TMovieCategory::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Filename", AsFilePath(m_sFilename, EDataFileKind::MOVIE));
    // A package names the movie; the category keeps the full path of the file found, which is
    // what it writes and what snapshots hold. Movies are looked for by their name alone: no
    // extension, default file or subfolder. The reader has named a file that is not there.
    if constexpr (std::is_same_v<TArchive, IArchiveReader>)
        ResolveAssetPath(pArchive, m_sFilename.GetString(), decltype(m_sFilename)::MAX_LENGTH, nullptr, "", "", false);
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
